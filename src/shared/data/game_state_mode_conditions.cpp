#include "shared/data/game_state_mode_conditions.h"

#include "shared/shell/app_state.h"

namespace Kestrel {

bool GameStateModeConditions::IsGameModeValid() const {
  return !useGameModes || HasFlag(matchingGameModes, CurrentGameModeState::Get().Mode);
}

bool GameStateModeConditions::IsGameStateValid() const {
  return !useGameStates || std::ranges::count(matchingStates, GetAppStateQry::Execute(context)) > 0;
}

}  // namespace Kestrel
