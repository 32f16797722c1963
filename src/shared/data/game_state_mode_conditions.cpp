#include "shared/data/game_state_mode_conditions.h"

#include "gameplay/session/game_states.h"
#include "shared/shell/app_state.h"

namespace Kestrel {

bool GameStateModeConditions::IsGameModeValid() const {
  return !useGameModes || HasFlag(matchingGameModes, GameStates::Get().GameMode());
}

bool GameStateModeConditions::IsGameStateValid() const {
  return !useGameStates || std::ranges::count(matchingStates, GetAppStateQry::Execute(context)) > 0;
}

}  // namespace Kestrel
