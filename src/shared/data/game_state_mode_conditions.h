// A condition on the current game mode and on one context's app state, for components that act only at certain times.
// Only the shell's key components, which no screen of this game places, test it.
#pragma once

#include "prelude.h"
#include "shared/data/enums.h"

namespace Kestrel {

// The mode of the game in play, which gameplay hands down each time it sets one (GameStates::SetGameMode).
struct CurrentGameModeState : StaticState<CurrentGameModeState> {
  GameModes Mode = GameModes::None;
};

struct GameStateModeConditions {
  bool useGameModes = false;
  GameModes matchingGameModes = GameModes::None;
  bool useGameStates = false;
  std::string context;
  std::vector<std::string> matchingStates;

  bool UsesConditions() const { return useGameModes || useGameStates; }
  bool IsConditionMet() const { return IsGameModeValid() && IsGameStateValid(); }
  // Having no mode passes every mask.
  bool IsGameModeValid() const;
  bool IsGameStateValid() const;
};

}  // namespace Kestrel
