/*
 * Turns a finished game into a pending chest and works out the figures for the progress bars. The
 * game-end event passes the earning checks, then goes to a classic or a journey branch, which
 * picks an entry from the active schedule and has its rarity drawn into pieces. The queries keep
 * no state of their own: they read the configuration, the current saga level and score, and one
 * shared progression record. Two of them also correct or advance that record and mark it for
 * saving, so calling them is not free of effects. The bar provider at the end compares a snapshot
 * in the precached level data with the present counters.
 */
#include "meta/puzzles/chests/gacha_earning.h"

#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/scoring/score_state.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/puzzles/chests/gacha_rewards.h"
#include "meta/puzzles/chests/precached_level_data.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_progression.h"

namespace Kestrel {
namespace {

using Corvane::GameEndReason;
using Schedule = std::shared_ptr<const GachaRewardScheduleDataModel>;

// The part of the shared configuration that `member` names, kept alive by it; null for an absent one.
template <class Part>
std::shared_ptr<const Part> Share(const std::shared_ptr<const IQPuzzleGachaConfigDataModel>& config,
                                  const std::optional<Part>& member) {
  return member ? std::shared_ptr<const Part>(config, &*member) : nullptr;
}

std::shared_ptr<const IQPuzzleGachaClassicConfigDataModel> ClassicRules() {
  const auto config = GetIQPuzzleGachaConfigQry::Execute();
  return config ? Share(config, config->classicGachaConfig) : nullptr;
}

std::shared_ptr<const IQPuzzleGachaJourneyConfigDataModel> JourneyRules() {
  const auto config = GetIQPuzzleGachaConfigQry::Execute();
  return config ? Share(config, config->journeyGachaConfig) : nullptr;
}

// `part` must be a member of `*rules`: the returned pointer owns nothing separately and only
// shares the ownership of `rules`, which in turn keeps the whole configuration alive.
template <class Rules>
Schedule ScheduleOf(const std::shared_ptr<const Rules>& rules,
                    const std::optional<GachaRewardScheduleDataModel>& part) {
  return part ? Schedule(rules, &*part) : nullptr;
}

// The level's place in the schedule's period, (L + 1) mod m with the sign of L + 1, or L + 1 without a period.
int JourneyPosition(int sagaLevelIndex, const GachaRewardScheduleDataModel& schedule) {
  // Widened before adding, so that the largest int does not overflow. With a period of 10, level 3
  // gives 4, level 9 gives 0 and level 10 gives 1.
  const long long next = static_cast<long long>(sagaLevelIndex) + 1;
  return static_cast<int>(schedule.maxScheduleIndex == 0 ? next : next % schedule.maxScheduleIndex);
}

// The position of the last level of the period, where the last entry is due.
bool EndsPeriod(int sagaLevelIndex, const GachaRewardScheduleDataModel& schedule) {
  // The bounds are needed because level -1 also gives position 0, without having finished a
  // period.
  return sagaLevelIndex >= 0 && sagaLevelIndex < std::numeric_limits<int>::max() &&
         JourneyPosition(sagaLevelIndex, schedule) == 0;
}

// Fills its own copy of `results` with the drawn pieces. On false the stored pending chest has not
// been touched.
bool CreatePending(IQPuzzleGachaResultsDataModel results, Random& random) {
  GetGachaRewardsQry::Execute(results, random);
  if (results.piecesAwarded.empty()) return false;
  SetPendingGachaResultsCmd::Execute(std::make_shared<IQPuzzleGachaResultsDataModel>(std::move(results)));
  return true;
}

// The order matters: the score is added before the roll, so this game raises its own chance. A
// score below the stage's minimum is neither added nor able to earn a chest.
void FinishClassicGame(Random& random) {
  const auto stage = GetClassicGachaCurrentProbabilityContainerQry::Execute();
  if (!stage) return;
  if (const int score = ScoreState::GetCurrentScore(); score >= stage->minimumScoreRequiredForGachaChance)
    IQPuzzleProgressionState::IncrementCumulativeScore(score);
  if (!GetClassicGachaEarnedQry::Execute(random)) return;
  // The schedule is looked up after the roll, so a won roll still gives nothing when no schedule
  // or entry is there.
  const auto schedule = GetActiveClassicGachaScheduleQry::Execute();
  if (!schedule || schedule->rewardSchedule.empty()) return;
  if (const auto entry = GetGachaRewardScheduleContainerForClassicGachaReceivedQry::Execute(
          IQPuzzleProgressionState::TotalClassicGachaReceived(), *schedule))
    CreatePendingClassicGachaCmd::Execute(entry->gachaRarity, random);
}

// Gives at most one chest per saga level. The marker compared here is written only once a draw has
// yielded pieces, so a draw that came out empty leaves the level open for another try.
void FinishJourneyGame(Random& random) {
  auto* record = IQPuzzleProgressionState::IQPuzzleProgressionDataModel();
  const int level = SagaState::GetLevelIdx();
  if (!record || record->gachaProgression.journeyGachaDrawnAtSagaLevel == level) return;
  if (GetAllLockedPuzzlePiecesQry::Execute(true).empty()) return;
  const auto schedule = GetActiveJourneyGachaScheduleQry::Execute();
  if (!schedule || schedule->rewardSchedule.empty()) return;
  // Handled apart because the position is 0 here and would not equal the last entry's index. With
  // entries at 3, 6 and 10 and a period of 10, level 9 takes the entry at 10 and passes 10 on as
  // the rewarded level.
  if (EndsPeriod(level, *schedule)) {
    const auto& last = schedule->rewardSchedule.back();
    return CreatePendingJourneyGachaCmd::Execute(last.gachaRarity, last.scheduleIndex, random);
  }
  const auto entry = GetGachaRewardScheduleContainerForJourneyLevelQry::Execute(level);
  // The lookup answers with the next entry due, which may lie ahead, so the indexes must be equal.
  // With entries at 3, 6 and 10, level 2 has position 3 and gets a chest; level 3 has position 4,
  // finds the entry at 6 and gets none.
  if (const int position = JourneyPosition(level, *schedule); entry && entry->scheduleIndex == position)
    CreatePendingJourneyGachaCmd::Execute(entry->gachaRarity, position, random);
}

}  // namespace

bool GetCanEarnGachaQry::Execute(GameEndReason reason) {
  if (!IQPuzzleConfigState::IsEnabled() || !GetIQPuzzleGachaConfigQry::Execute()) return false;
  // A journey game must be won, while a classic game counts for every end reason except
  // Discontinue. Other modes earn nothing.
  switch (GameStates::Get().GameMode()) {
    case GameModes::Journey: {
      const auto rules = JourneyRules();
      return rules && reason == GameEndReason::Win && rules->canObtainGacha;
    }
    case GameModes::Classic: {
      const auto rules = ClassicRules();
      return rules && reason != GameEndReason::Discontinue && rules->canObtainGacha;
    }
    default: return false;
  }
}

bool GetShouldShowGachaProgressBarQry::Execute() {
  if (!IQPuzzleConfigState::IsEnabled() || !IQPuzzleProgressionState::InitialAssetsDownloaded()) return false;
  const auto ftue = GetFtueConfigQry::Execute();
  return !ftue || !ftue->enabled || ftue->ftueShowProgressBar || IQPuzzleProgressionState::FeatureRevealed();
}

// False does not mean that the bar is hidden: with the ftue section absent or disabled this
// answers false, while GetShouldShowGachaProgressBarQry no longer waits for a reveal.
bool GetJourneyLevelReachedForGachaProgressBarRevealQry::Execute() {
  const auto ftue = GetFtueConfigQry::Execute();
  auto* record = IQPuzzleProgressionState::IQPuzzleProgressionDataModel();
  if (!ftue || !ftue->enabled || !record) return false;
  auto& firstTime = record->ftueProgression;
  if (firstTime.progressBarRevealed || firstTime.featureRevealed) return true;
  const int level = SagaState::GetLevelIdx();
  // The configured level counts from one and the saga index from zero: a setting of 5 reveals the
  // bar at index 4.
  if (level < ftue->showProgressBarAtJourneyLevel - 1) return false;
  record->gachaProgression.lastRewardedGachaJourneyLevel = level;
  firstTime.progressBarRevealed = true;
  IQPuzzleProgressionState::MarkSaveDirty();
  return true;
}

std::shared_ptr<const IQPuzzleClassicGachaProbabilityDataModel>
GetClassicGachaCurrentProbabilityContainerQry::Execute() {
  const auto rules = ClassicRules();
  auto* record = IQPuzzleProgressionState::IQPuzzleProgressionDataModel();
  if (!rules || rules->probabilities.empty() || !record) return nullptr;
  // A reference into the saved record, so the correction below changes the record itself. With
  // three stages, a saved index of 5 becomes 2.
  int& index = record->gachaProgression.classicProbabilityIndex;
  if (const int count = static_cast<int>(rules->probabilities.size()); index >= count) {
    index = count - 1;
    IQPuzzleProgressionState::MarkSaveDirty();
  }
  // A negative index, which no count reaches, reads as the first stage.
  return {rules, &rules->probabilities[std::max(index, 0)]};
}

bool GetClassicGachaEarnedQry::Execute(Random& random) {
  const auto stage = GetClassicGachaCurrentProbabilityContainerQry::Execute();
  // The last condition also keeps the division below from a zero divisor. The random stream is not
  // advanced when one of these conditions fails.
  if (!stage || ScoreState::GetCurrentScore() < stage->minimumScoreRequiredForGachaChance ||
      stage->maxCumulativeScore < 1)
    return false;
  const float roll = random.Value();
  // The share of the stage's score already gathered, which the curve turns into a chance: 300 of
  // 1200 gives 0.25, and anything past 1200 stays at 1.
  const float reached =
      std::clamp(static_cast<float>(IQPuzzleProgressionState::CumulativeScoreSinceLastClassicGachaReceived()) /
                     static_cast<float>(stage->maxCumulativeScore),
                 0.0f, 1.0f);
  return roll <= stage->probability.Evaluate(reached);
}

Schedule GetActiveClassicGachaScheduleQry::Execute() {
  const auto rules = ClassicRules();
  if (!rules) return nullptr;
  const auto& starting = rules->startingGachaSchedule;
  // Compared across signedness, so that a negative limit does not turn into a huge unsigned one.
  // With a limit of 5 the starting schedule serves totals 0 to 5, and the repeating one takes over
  // at 6.
  if (starting &&
      std::cmp_less_equal(IQPuzzleProgressionState::TotalClassicGachaReceived(), starting->maxScheduleIndex))
    return ScheduleOf(rules, starting);
  return ScheduleOf(rules, rules->repeatingGachaSchedule);
}

// Chosen by the current saga level, with the limit counted from one: a limit of 10 covers indexes
// 0 to 9.
Schedule GetActiveJourneyGachaScheduleQry::Execute() {
  const auto rules = JourneyRules();
  if (!rules) return nullptr;
  const auto& starting = rules->startingGachaRewardSchedule;
  if (starting && static_cast<long long>(starting->maxScheduleIndex) >= SagaState::GetLevelIdx() + 1LL)
    return ScheduleOf(rules, starting);
  return ScheduleOf(rules, rules->repeatingGachaRewardSchedule);
}

// Takes the last entry at or below the position, so entries must be in ascending order. With
// entries at 0, 3 and 5 and a period of 5, a total of 4 takes the entry at 3, 5 takes the last
// one, and 6 starts over with the entry at 0.
GachaScheduleEntry GetGachaRewardScheduleContainerForClassicGachaReceivedQry::Execute(
    unsigned classicGachaReceived, const GachaRewardScheduleDataModel& schedule) {
  const auto& entries = schedule.rewardSchedule;
  if (entries.empty()) return std::nullopt;
  const auto period = static_cast<unsigned>(schedule.maxScheduleIndex);
  const unsigned position = period == 0 ? classicGachaReceived : classicGachaReceived % period;
  if (classicGachaReceived > 0 && position == 0) return entries.back();
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    if (std::cmp_less_equal(entry->scheduleIndex, position)) return *entry;
  return entries.front();
}

// Looks forward, unlike the classic lookup: the answer is the first entry at or after the level's
// position. The argument sets only the position; the schedule is the one active for the current
// saga level.
GachaScheduleEntry GetGachaRewardScheduleContainerForJourneyLevelQry::Execute(int sagaLevelIndex) {
  const auto schedule = GetActiveJourneyGachaScheduleQry::Execute();
  if (!schedule || schedule->rewardSchedule.empty()) return std::nullopt;
  const auto& entries = schedule->rewardSchedule;
  if (EndsPeriod(sagaLevelIndex, *schedule)) return entries.back();
  const int position = JourneyPosition(sagaLevelIndex, *schedule);
  // The search leaves out the last entry, so finding nothing ends on that entry and the result can
  // be dereferenced. This relies on the list not being empty, as checked above.
  const auto due =
      std::ranges::find_if(entries.begin(), entries.end() - 1,
                           [&](const GachaRarityIndexContainer& entry) { return entry.scheduleIndex >= position; });
  return *due;
}

std::optional<Progression<int>> GetJourneyGachaProgressionQry::Execute(int sagaLevelIndex) {
  const auto schedule = GetActiveJourneyGachaScheduleQry::Execute();
  const auto entry = GetGachaRewardScheduleContainerForJourneyLevelQry::Execute(sagaLevelIndex);
  if (!schedule || !entry) return std::nullopt;
  const int period = schedule->maxScheduleIndex;
  // Counts the levels before this one, hence no + 1 as in JourneyPosition. A period of -1 is
  // singled out because the smallest int modulo -1 overflows.
  const int position = period == 0 ? sagaLevelIndex : period == -1 ? 0 : sagaLevelIndex % period;
  const auto rules = JourneyRules();
  if (rules && rules->useJourneyLevelForGachaBarDisplay) return Progression<int>{position, entry->scheduleIndex};
  // The last chest counts within this round of the period; one past the position is an earlier round's (the period's
  // last chest, given at its end), and the round then counts from its start.
  const int last = IQPuzzleProgressionState::PreviousGachaRewardedJourneyLevel();
  const int previous = position == 0 || last > position ? 0 : last;
  // With entries at 3, 6 and 10, level 4 and the last chest at 3, the bar shows 1 of 3; counted by
  // level it would show 4 of 6.
  return Progression<int>{position - previous, entry->scheduleIndex - previous};
}

std::optional<Progression<int>> GetClassicGachaProgressionQry::Execute() {
  const auto stage = GetClassicGachaCurrentProbabilityContainerQry::Execute();
  if (!stage) return std::nullopt;
  return Progression<int>{IQPuzzleProgressionState::CumulativeScoreSinceLastClassicGachaReceived(),
                          stage->maxCumulativeScore};
}

void TriggerGameFinishedGachaActionsCmd::Execute(GameEndReason reason, Random& random) {
  if (!IQPuzzleConfigState::IsEnabled() || !GetCanEarnGachaQry::Execute(reason) ||
      !IQPuzzleProgressionState::InitialAssetsDownloaded() || !GetIQPuzzleGachaConfigQry::Execute())
    return;
  if (GameStates::Get().GameMode() == GameModes::Classic) FinishClassicGame(random);
  if (GameStates::Get().GameMode() == GameModes::Journey) FinishJourneyGame(random);
  // Reached after a game without a chest too, since the stage lookup may have corrected the saved
  // index and marked the record.
  IQPuzzleProgressionState::SaveIfNeeded();
}

void GameEndGachaAwarder::Start() {
  GameEvents::Get().GameEnding.Subscribe(
      *this, [](GameEndReason reason) { TriggerGameFinishedGachaActionsCmd::Execute(reason); });
}

void CreatePendingClassicGachaCmd::Execute(const std::string& gachaRarity, Random& random) {
  CreatePending({.gachaRarity = gachaRarity, .gachaSource = GameModes::Classic}, random);
}

// Two different numbers are kept: `levelRewarded` is a place in the schedule and goes into the
// chest, while the marker holds the saga index that FinishJourneyGame compares. Without a record
// the chest is still created, but no marker is written.
void CreatePendingJourneyGachaCmd::Execute(const std::string& gachaRarity, int levelRewarded, Random& random) {
  auto* record = IQPuzzleProgressionState::IQPuzzleProgressionDataModel();
  if (!CreatePending(
          {.gachaRarity = gachaRarity, .gachaSource = GameModes::Journey, .journeyLevelRewardedAt = levelRewarded},
          random) ||
      !record)
    return;
  // Saved with the chest, in the same file.
  record->gachaProgression.journeyGachaDrawnAtSagaLevel = SagaState::GetLevelIdx();
  IQPuzzleProgressionState::MarkSaveDirty();
}

PuzzleChestProgressionProvider::PuzzleChestProgressionProvider(Container& container)
    : level_(container.Resolve<PrecachedLevelData>()), puzzles_(container.Resolve<IPuzzleDataProvider>()) {}

std::optional<Progression<int>> PuzzleChestProgressionProvider::GetPrecachedPuzzleChestProgression(GameModes gameMode) {
  if (gameMode == GameModes::Journey) return level_->PuzzleChestJourneyProgression;
  if (gameMode == GameModes::Classic) return level_->PuzzleChestClassicProgression;
  return std::nullopt;
}

// What this game added to the bar: 1 for a mode other than classic, whatever the outcome. For
// classic, a start of 300 of 1200 and a counter now at 450 give 150.
int PuzzleChestProgressionProvider::GetLastProgressValue(GameModes gameMode) {
  if (gameMode != GameModes::Classic) return 1;
  const auto start = level_->PuzzleChestClassicProgression;
  if (!start) return 0;
  // A pending chest stands for a full bar, so the counter is not read then: from 300 of 1200 the
  // gain is 900.
  const int now =
      puzzles_->HasPendingGachaResults() ? start->Target : puzzles_->GetCumulativeScoreSinceLastClassicGachaReceived();
  return now - start->Current;
}

std::optional<Progression<int>> PuzzleChestProgressionProvider::GetPuzzleChestProgression(GameModes gameMode) {
  const auto start = GetPrecachedPuzzleChestProgression(gameMode);
  if (!start || start->Target == 0) return std::nullopt;
  // Capped at the target, as a game can gather more than the stage needs: 300 plus 1000 of 1200
  // shows 1200.
  return Progression<int>{std::min(start->Current + GetLastProgressValue(gameMode), start->Target), start->Target};
}

void PuzzleGameInstaller::Install(Container& builder) {
  builder.Register<PuzzleChestProgressionProvider>().As<IPuzzleChestProgressionProvider>();
}

}  // namespace Kestrel
