// How the player is doing in the journey, against how the levels should go. It counts the attempts and revives of the
// level in play and keeps those of the last few completed levels; from them it makes a moving average of weighted
// attempts, which shape selection compares with the attempts expected of the level. Every change is written at once.
#pragma once

#include "prelude.h"
#include "shared/data/difficulty.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

class InvHandDdaState : public StaticState<InvHandDdaState> {
 public:
  static constexpr float kNoValue = -std::numeric_limits<float>::infinity();

  InvHandDdaState();

  // A game started on the level; a continued one is no new attempt, nor one won through the debug options.
  static void UpsertCurrentJourneyAttempts(bool didUseDebug);
  static void UpsertJourneyRevives();
  // The level in play joins the history, which keeps only the latest.
  static void HandleLevelCompleted();
  // Null between levels.
  static const InvHandDdaLevelStat* GetCurrentLevelStats();

  // The journey's difficulty schema, which wins over the fallback once it is set, even when empty.
  static void SetCurrentJourneyExpectedAttempts(std::optional<std::vector<ExpectedAttemptsDataModel>> schema);
  // Expected attempts by level index; the last stands for every level beyond.
  static void SetCurrentJourneyExpectedAttempts(std::optional<std::vector<float>> fallback);
  // kNoValue where nothing is expected.
  static float GetExpectedAttemptAtLevelIdx(int levelIdx);
  // kNoValue until the history is nearly full and difficulty settings are in use.
  static float GetPlayerMovingAvg(bool areLogsEnabled);

 private:
  static constexpr int kDefaultHistoryLength = 4;

  static int HistoryLength();
  InvHandDdaStats& EnsureStats();
  // A won level joins the history when the journey moves on, after the win's end screen. A game ended in between
  // leaves the won level's stat in play, which the next level must not count into: it joins the history first.
  void CompleteLevelLeftBehind();
  // Counts into the current stat, which a first count creates.
  void Count(int InvHandDdaLevelStat::* counter, bool counts);
  void Save();

  Palefern::PersistentJsonService file_{"inv-hand-dda", "dda-journey-stats.json"};
  std::optional<std::vector<float>> fallback_;
  std::optional<std::vector<ExpectedAttemptsDataModel>> schema_;
  std::optional<InvHandDdaStats> stats_;
};

}  // namespace Kestrel
