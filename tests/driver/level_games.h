// Journey levels played between a bot and shape selection, scored as the game scores them, with no scene around them.
// A level is its starting board and its score target; it is won on reaching the target and lost when no shape fits.
#pragma once

#include "tests/driver/bot_games.h"

namespace Kestrel {
struct GameServerLevelDataModel;
}

namespace Testing {

struct LevelTrial {
  BoardMask start = 0;
  int target = 0;
};

struct LevelOutcome {
  int score = 0, moves = 0;
  bool won = false;
};

// The cells that a level's codes fill, and its score target (-1 when it has none).
LevelTrial TrialOf(const Kestrel::GameServerLevelDataModel& level);
// The difficulty that the embedded server gives a level: the journey's file, or the level's own, which the server's
// settings map from the level's key to public/invisible-hand/KEY.json.
Kestrel::InvisibleHandConfigData ServedDifficultyOf(const Kestrel::GameServerLevelDataModel& level);

// Needs a running App. Shape selection reads `games.config`, which starts as the shipped classic configuration.
class LevelGames {
 public:
  LevelOutcome Play(const BotGames::Player& player, const LevelTrial& level, std::uint64_t seed);
  // The attempt (from 1) in which the player first won, within `attempts` attempts of their own seeds; 0 for none.
  int AttemptsToWin(const BotGames::Player& player, const LevelTrial& level, std::uint64_t seed, int attempts = 5);

  BotGames games;
};

}  // namespace Testing
