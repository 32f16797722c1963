// The player's scores, and what is reported about a game when it ends.
// It offers each record's JSON form (its Members); this game builds the game-ended report in code, and no program of
// this game reads or writes it.
#pragma once

#include "prelude.h"
#include "shared/data/enums.h"
#include "shared/shell/utilities.h"

namespace Kestrel {

struct Score {
  std::int64_t timeStampUnixSeconds = 0;
  int amount = 0;

  void Members(JsonMembers& m);
};

struct ScoreDataModel {
  ScoreTypes lastScoreType = ScoreTypes::None;
  Score lastScore, dailyScore, weeklyScore, monthlyScore, yearlyScore, bestEverScore;
  // The latest classic scores, kept for the difficulty adjustment.
  int previousHighScoresIdx = 0;
  std::vector<int> previousHighScores;

  void Members(JsonMembers& m);
};

struct PointsScoredDto {
  int PointsToAdd = 0;    // Every point that the move adds.
  int DisplayPoints = 0;  // The points shown for its clears.
};

struct GameEndedEvent {
  std::string SceneName;
  GameModes GameMode = GameModes::None;
  double GameLength = 0;  // In seconds.
  std::string Reason;
  OrderedMap<std::string, int> RemainingShapes, CollectedTilesByColor;
  std::optional<Progression<int>> PuzzleChestProgression, SagaChestProgression;

  void Members(JsonMembers& m);
};

struct LiveOpsAttributesDataModel {
  int revivesSeen = 0, revivesUsed = 0, powerupHintsSeen = 0, powerupHintsUsed = 0;

  void Members(JsonMembers& m);
};

}  // namespace Kestrel
