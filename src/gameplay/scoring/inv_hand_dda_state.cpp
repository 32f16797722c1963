/*
 * Keeps one stats object, made of the level in play, a history and a write index, and turns it
 * into a weighted average. Count fills the level in play, HandleLevelCompleted moves it into the
 * history and clears it, and GetPlayerMovingAvg reads both. Counting and averaging first call
 * CompleteLevelLeftBehind, so that a stat of another level is filed before it is used. The
 * expected attempts are held apart, in two optional lists that are set from outside and not saved.
 */
#include "gameplay/scoring/inv_hand_dda_state.h"

#include "gameplay/core/game_states.h"
#include "gameplay/core/journey_level.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

void LogError(std::string_view text) { ZentrioLogger::LogError(text, LogContext::InvHandDdaState); }

// A history that the current count cannot index is as damaged as text that is no JSON.
void Check(const InvHandDdaStats& stats) {
  // An index equal to the size is valid and means that the history is full: with 4 slots, 0 to 4
  // pass, while -1 and 5 throw.
  if (stats.currentIdx < 0 || stats.currentIdx > std::ssize(stats.levelStats))
    throw JsonShapeError(
        fmt::format("currentIdx {} lies outside the history of {} levels", stats.currentIdx, stats.levelStats.size()));
}

template <class T>
std::string ValuesText(const std::optional<std::vector<T>>& values) {
  return values ? Join(*values, ",",
                       [](const T& value) {
                         // The branch not taken is dropped for the given T, so a float needs no
                         // ToString method and a data model no ToText overload.
                         if constexpr (std::is_arithmetic_v<T>)
                           return ToText(value);
                         else
                           return value.ToString();
                       })
                : "null";
}

template <class T>
void Replace(std::optional<T>& field, std::optional<T> values, std::string_view label) {
  // Logged before the move, which overwrites the old list and empties the new one.
  DebugState::LogGameState("[GameState][DDA] Change expectedAttempts field ({}) from [{}] to [{}]", label,
                           ValuesText(field), ValuesText(values));
  field = std::move(values);
}

// Also stores the result in the stat, which is why it takes a mutable reference. With 3 attempts,
// 2 revives and a weight of 0.5 it gives 0.5 * 2 + 3 = 4.
float Weighted(InvHandDdaLevelStat& stat, float reviveWeight) {
  return stat.weightedAttempts = reviveWeight * static_cast<float>(stat.revives) + static_cast<float>(stat.attempts);
}

}  // namespace

InvHandDdaState::InvHandDdaState() {
  const std::string text = file_.LoadData();
  if (IsBlank(text)) return;
  try {
    auto stats = ParseJson<std::optional<InvHandDdaStats>>(text);
    if (stats) Check(*stats);
    // Reached only when parsing and checking both succeed; otherwise stats_ stays empty, and
    // EnsureStats makes a new history when one is needed.
    stats_ = std::move(stats);
  } catch (const JsonError& error) {
    LogError(fmt::format("[Load] -> {}. Might be a corrupt file", error.what()));
    file_.SetAside();
  }
}

// The length matters only when EnsureStats creates the history; one loaded from the file keeps the
// length it was saved with.
int InvHandDdaState::HistoryLength() {
  const std::shared_ptr<InvHandDdaConfig>& config = GameStates::Get().InvHandDdaConfig;
  return config && config->numberOfPreviousGames >= 1 ? config->numberOfPreviousGames : kDefaultHistoryLength;
}

InvHandDdaStats& InvHandDdaState::EnsureStats() {
  // The slots start with default stats rather than empty ones, so that GetPlayerMovingAvg finds a
  // value in each.
  if (!stats_) stats_.emplace().levelStats.assign(HistoryLength(), InvHandDdaLevelStat());
  return *stats_;
}

void InvHandDdaState::Save() { file_.SaveData(ToJsonText(stats_)); }

void InvHandDdaState::CompleteLevelLeftBehind() {
  const InvHandDdaLevelStat* current = stats_ && stats_->currentLevelStats ? &*stats_->currentLevelStats : nullptr;
  const std::optional<int> eventId = JourneyLevel::Get().EventId();
  if (!current || !eventId || current->journeyId == -1) return;
  // The same level index in another event is another level. HandleLevelCompleted resets the
  // optional that `current` points into, so the pointer must not be read after this call.
  if (current->journeyId != *eventId || current->levelIdx != JourneyLevel::Get().index) HandleLevelCompleted();
}

// `counts` matters only once a stat exists: a new one starts the chosen counter at 1 even when
// `counts` is false, as for a continued game with no stat in play.
void InvHandDdaState::Count(int InvHandDdaLevelStat::* counter, bool counts) {
  const std::optional<int> eventId = JourneyLevel::Get().EventId();
  if (!eventId) return;
  // Must come before the test below, which then finds no stat and creates one for this level
  // instead of adding to the last one's.
  CompleteLevelLeftBehind();
  std::optional<InvHandDdaLevelStat>& current = EnsureStats().currentLevelStats;
  if (!current) {
    current.emplace(InvHandDdaLevelStat{.journeyId = *eventId,
                                        .levelIdx = JourneyLevel::Get().index,
                                        .sagaLevelIdx = JourneyLevel::Get().sagaLevel,
                                        .sagaSeqIdx = JourneyLevel::Get().sagaSequence});
    (*current).*counter = 1;
  } else if (counts) {
    ++((*current).*counter);
  }
  Save();
}

void InvHandDdaState::UpsertCurrentJourneyAttempts(bool didUseDebug) {
  const GameStartTypes startType = GameStates::Get().GameStartType;
  ZentrioLogger::Log(
      fmt::format("[UpsertCurrentJourneyAttempts] didUseDebug: {}, gameStartType: {}", ToText(didUseDebug), startType),
      LogContext::InvHandDdaState);
  Get().Count(&InvHandDdaLevelStat::attempts, !didUseDebug && startType != GameStartTypes::Continue);
}

void InvHandDdaState::UpsertJourneyRevives() {
  const GameStartTypes startType = GameStates::Get().GameStartType;
  ZentrioLogger::Log(fmt::format(" gameStartType: {}", startType), LogContext::UpsertJourneyRevives);
  Get().Count(&InvHandDdaLevelStat::revives, startType != GameStartTypes::Continue);
}

// Fills the slots first and shifts them afterwards. With 4 slots, the first four levels go to 0 to
// 3 and leave currentIdx at 4; the fifth pushes out slot 0, moves the others down and takes slot
// 3.
void InvHandDdaState::HandleLevelCompleted() {
  InvHandDdaState& state = Get();
  if (!state.stats_) return LogError("[HandleLevelCompleted] -> _journeyInvHandDdaStats is null");
  InvHandDdaStats& stats = *state.stats_;
  std::vector<std::optional<InvHandDdaLevelStat>>& history = stats.levelStats;
  if (history.empty()) return LogError("[HandleLevelCompleted] -> _journeyInvHandDdaStats.levelStats is null");

  if (stats.currentIdx < std::ssize(history)) {
    if (stats.currentLevelStats)
      history[stats.currentIdx] = stats.currentLevelStats;
    else
      LogError("[HandleLevelCompleted] -> _journeyInvHandDdaStats.currentLevelStats is null");
    ++stats.currentIdx;
  } else {
    for (std::size_t slot = 0; slot + 1 < history.size(); ++slot) {
      // An empty neighbour is not copied, so this slot keeps its older stat.
      if (history[slot + 1])
        history[slot] = history[slot + 1];
      else
        LogError(fmt::format("[ShiftStatElements] -> _journeyInvHandDdaStats.levelStats at [{}] is null", slot + 1));
    }
    history.back() = stats.currentLevelStats;
  }
  stats.currentLevelStats.reset();
  state.Save();
}

const InvHandDdaLevelStat* InvHandDdaState::GetCurrentLevelStats() {
  // May create the stats in memory without saving them. The pointer returned looks into the shared
  // state and ends with the level in play.
  const auto& current = Get().EnsureStats().currentLevelStats;
  return current ? &*current : nullptr;
}

void InvHandDdaState::SetCurrentJourneyExpectedAttempts(std::optional<std::vector<ExpectedAttemptsDataModel>> schema) {
  Replace(Get().schema_, std::move(schema), "DDA Schema");
}

void InvHandDdaState::SetCurrentJourneyExpectedAttempts(std::optional<std::vector<float>> fallback) {
  Replace(Get().fallback_, std::move(fallback), "fallback");
}

float InvHandDdaState::GetExpectedAttemptAtLevelIdx(int levelIdx) {
  const InvHandDdaState& state = Get();
  if (state.schema_) {
    // The first range that holds the level wins, both ends included, and one without MaxLevel has
    // no upper end. A miss does not go on to the fallback.
    for (const ExpectedAttemptsDataModel& range : *state.schema_)
      if (range.MinLevel <= levelIdx && (!range.MaxLevel || levelIdx <= *range.MaxLevel)) return range.Value;
    return kNoValue;
  }
  if (!state.fallback_ || state.fallback_->empty() || levelIdx < 0) return kNoValue;
  // With three values, index 1 gives the second and index 7 the third. Negative levels are turned
  // away above, since as unsigned numbers they would pick the last value.
  return (*state.fallback_)[std::min<std::size_t>(levelIdx, state.fallback_->size() - 1)];
}

float InvHandDdaState::GetPlayerMovingAvg(bool areLogsEnabled) {
  Get().CompleteLevelLeftBehind();
  std::optional<InvHandDdaStats>& stats = Get().stats_;
  const std::shared_ptr<InvHandDdaConfig>& config = GameStates::Get().InvHandDdaConfig;
  if (!stats || !config || !stats->currentLevelStats || stats->levelStats.empty()) return kNoValue;
  std::vector<std::optional<InvHandDdaLevelStat>>& history = stats->levelStats;
  // One slot may still be unfilled: with 4 slots, a currentIdx of 3 is enough, and the last slot
  // then adds its default stat to the sum.
  if (stats->currentIdx < std::ssize(history) - 1 ||
      !std::ranges::all_of(history, &std::optional<InvHandDdaLevelStat>::has_value))
    return kNoValue;

  const float w = config->currentLevelWeight, r = config->reviveWeight;
  const int n = config->numberOfPreviousGames >= 1 ? config->numberOfPreviousGames : kDefaultHistoryLength;
  float sum = 0;
  for (auto& slot : history) sum += Weighted(*slot, r);
  InvHandDdaLevelStat& current = *stats->currentLevelStats;
  const float c = Weighted(current, r);
  // The level in play counts w times against n earlier ones: with a sum of 10, c = 5, w = 1 and n
  // = 4 this is (10 + 5) / 5 = 3.
  const float average = (sum + w * c) / (w + static_cast<float>(n));
  if (areLogsEnabled) {
    DebugState::LogGameState(
        "[GameState][DDA] currentLevel.weightedAttempts [{}] = currentLevel.attempts [{}] + currentLevel.revives [{}] "
        "* "
        "configReviveWeight [{}]",
        c, current.attempts, current.revives, r);
    DebugState::LogGameState(
        "[GameState][DDA] userMovingAvg [{}] = (totalUserWeightedAttempts [{}] + currentLevelWeightedAttempts [{}] * "
        "configCurrentLevelWeight [{}]) / (previousLevelAttemptCount [{}] + configCurrentLevelWeight [{}])",
        average, sum, c, w, n, w);
  }
  return average;
}

}  // namespace Kestrel
