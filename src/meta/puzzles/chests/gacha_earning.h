// Chests are earned only as a classic or journey game ends. A classic chest is a chance that grows with the score
// gathered since the last one; a journey chest comes at fixed levels of a repeating schedule. Either is drawn at once
// and kept as the pending chest, which is written to disk before the game goes on: the same frame may delete the
// saved game that would otherwise bring the chest back. Missing sections, schedules or counters answer none or false,
// and the commands then do nothing.
#pragma once

#include "gameplay/core/puzzle_providers.h"
#include "kit/analytics/game_end_reason.h"
#include "meta/puzzles/puzzle_random.h"
#include "prelude.h"
#include "shared/data/puzzles.h"

namespace Kestrel {

struct PrecachedLevelData;

using GachaScheduleEntry = std::optional<GachaRarityIndexContainer>;

struct GetCanEarnGachaQry {
  static bool Execute(Corvane::GameEndReason reason);
};
struct GetGachaProgressBarEnabledForGameModeQry {
  static bool Execute(Corvane::GameEndReason reason) { return GetCanEarnGachaQry::Execute(reason); }
};
struct GetShouldShowGachaProgressBarQry {
  static bool Execute();
};
// The first time the saga reaches the configured level it records the bar as revealed, from that level on.
struct GetJourneyLevelReachedForGachaProgressBarRevealQry {
  static bool Execute();
};
// Pulls a saved stage index past the configured stages back to the last one.
struct GetClassicGachaCurrentProbabilityContainerQry {
  static std::shared_ptr<const IQPuzzleClassicGachaProbabilityDataModel> Execute();
};
// The chance counts the score gathered so far, this game's included.
struct GetClassicGachaEarnedQry {
  static bool Execute(Random& random = PuzzleRandom::Stream());
};
struct GetActiveClassicGachaScheduleQry {
  static std::shared_ptr<const GachaRewardScheduleDataModel> Execute();
};
struct GetActiveJourneyGachaScheduleQry {
  static std::shared_ptr<const GachaRewardScheduleDataModel> Execute();
};
struct GetGachaRewardScheduleContainerForClassicGachaReceivedQry {
  static GachaScheduleEntry Execute(unsigned classicGachaReceived, const GachaRewardScheduleDataModel& schedule);
};
struct GetGachaRewardScheduleContainerForJourneyLevelQry {
  static GachaScheduleEntry Execute(int sagaLevelIndex);
};
// The journey bar's (current, target) for saga level `sagaLevelIndex`: counted within the schedule's period, or from
// the last journey chest; none without an active schedule or an entry for the level.
struct GetJourneyGachaProgressionQry {
  static std::optional<Progression<int>> Execute(int sagaLevelIndex);
};
// The classic bar's (score since the last classic chest, the stage's end); none without a current stage.
struct GetClassicGachaProgressionQry {
  static std::optional<Progression<int>> Execute();
};

struct TriggerGameFinishedGachaActionsCmd {
  // Before the game-end analytics, and for a journey game before the won level advances.
  static void Execute(Corvane::GameEndReason reason, Random& random = PuzzleRandom::Stream());
};
// A chest that draws no piece is dropped; one that does replaces any chest still pending.
// Runs that command as each game ends, for the whole run.
class GameEndGachaAwarder : public Object, public IStartable {
 public:
  void Start() override;
};

struct CreatePendingClassicGachaCmd {
  static void Execute(const std::string& gachaRarity, Random& random = PuzzleRandom::Stream());
};
struct CreatePendingJourneyGachaCmd {
  static void Execute(const std::string& gachaRarity, int levelRewarded, Random& random = PuzzleRandom::Stream());
};

class PuzzleChestProgressionProvider : public IPuzzleChestProgressionProvider {
 public:
  explicit PuzzleChestProgressionProvider(Container& container);

  std::optional<Progression<int>> GetPrecachedPuzzleChestProgression(GameModes gameMode) override;
  std::optional<Progression<int>> GetPuzzleChestProgression(GameModes gameMode) override;
  // A classic game without a precached bar adds 0.
  int GetLastProgressValue(GameModes gameMode) override;

 private:
  std::shared_ptr<PrecachedLevelData> level_;
  std::shared_ptr<IPuzzleDataProvider> puzzles_;
};

// Into the game scene's scope.
struct PuzzleGameInstaller {
  static void Install(Container& builder);
};

}  // namespace Kestrel
