// The journey being played, and the player's place in it.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct GameServerLevelDataModel;
struct JourneyDataModel;

// TODO(journey): there is no journey yet, and so no current level.
struct JourneyState : StaticState<JourneyState> {
  static int GetCurrentLevelScoreGoal() { return 0; }
  static const GameServerLevelDataModel* GetCurrentLevelGameServerLevelDataModel() { return nullptr; }

  std::shared_ptr<JourneyDataModel> JourneyData;
};

}  // namespace Kestrel
