/*
 * Holds one score record in memory and mirrors it to a JSON file. New scores come in through
 * SetCurrentScore, which in classic games compares them with the best of each period, then stamps,
 * announces and saves those that were passed. A finished game leaves through RestCurrentScore,
 * which enters its score into a rolling history before zeroing it. Once that history is full, each
 * further score chooses a difficulty URL from the recent results. Init has to run before the rest,
 * as it loads the record and clears the bests whose period is over.
 */
#include "gameplay/scoring/score_state.h"

#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/tutorial_state.h"
#include "gameplay/scoring/board_clear_state.h"
#include "gameplay/scoring/score_strategies.h"
#include "gameplay/scoring/streak_state.h"
#include "shared/palefern/time_stamp.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

namespace TimeStamp = Palefern::TimeStamp;

// Ties a period to its field, its event, its expiry test and its label. The first two are pointers
// to members, so one constant table can serve without holding any state.
struct Period {
  Score ScoreDataModel::* best;
  Event<> ScoreEvents::* changed;
  bool (*isCurrent)(std::int64_t unixSeconds);
  const char* label;
};

// The rows must stand in the same order as kScorePeriods, because the position found there is the
// index used here. ScoreTypes::None is not in that list, so it ends at index 4, the best ever.
const Period& PeriodOf(ScoreTypes type) {
  using Record = ScoreDataModel;
  static constexpr Period kPeriods[] = {
      {&Record::dailyScore, &ScoreEvents::DailyScoreChanged, TimeStamp::IsToday, "Classic/Today"},
      {&Record::weeklyScore, &ScoreEvents::WeeklyScoreChanged, TimeStamp::IsThisWeek, "Classic/ThisWeek"},
      {&Record::monthlyScore, &ScoreEvents::MonthlyScoreChanged, TimeStamp::IsThisMonth, "Classic/ThisMonth"},
      {&Record::yearlyScore, &ScoreEvents::YearlyScoreChanged, TimeStamp::IsThisYear, "Classic/ThisYear"},
      {&Record::bestEverScore, &ScoreEvents::BestEverScoreChanged, [](std::int64_t) { return true; },
       "Classic/BestEver"}};
  // Whatever is none of the first four is the last.
  return kPeriods[std::find(kScorePeriods.begin(), kScorePeriods.end() - 1, type) - kScorePeriods.begin()];
}

Score StampedNow(int amount) { return {TimeStamp::NowInUnixTimeSeconds(), amount}; }

// Nothing for an unknown strategy.
std::optional<int> Summarise(const std::vector<int>& scores, std::string_view calculateStrategy) {
  const std::string strategy = ToLower(Trim(calculateStrategy));
  // Needs at least one score. The only caller runs when the history is full, and a full history
  // has one entry or more.
  if (strategy == "min") return *std::min_element(scores.begin(), scores.end());
  if (strategy == "max" || strategy.empty()) return *std::max_element(scores.begin(), scores.end());
  // The 64-bit start value keeps a long list of large scores from overflowing the sum. The
  // division drops the fraction: 10, 20 and 25 give 18.
  if (strategy == "avg") return std::accumulate(scores.begin(), scores.end(), std::int64_t{0}) / std::ssize(scores);
  return std::nullopt;
}

}  // namespace

void ScoreState::Init() {
  // After any game but a tutorial one, which carries its score into the next game.
  TutorialEvents::Get().OnNonTutorialGameReset.Subscribe(*this, [] { RestCurrentScore(false); });
  if (Load()) {
    // Loading alone writes nothing; the file is rewritten only if a best was cleared.
    if (ExpireBests()) Save();
    return;
  }
  // The zeros are stamped with the present time, so that they count as belonging to the current
  // day, week, month and year.
  record_.lastScore = StampedNow(0);
  for (const ScoreTypes period : kScorePeriods) Best(period) = StampedNow(0);
  Save();
}

bool ScoreState::Load() {
  const std::string text = file_.LoadData();
  if (IsBlank(text)) return false;
  try {
    record_ = ParseJson<ScoreDataModel>(text, JsonFlags::Fields);
  } catch (const JsonError& error) {
    ZentrioLogger::LogError(fmt::format("[LoadValuesFromJson] -> {}", error.what()), LogContext::ScoreState);
    // This must come before the return, because Init answers a false by saving a fresh record over
    // the same file.
    file_.SetAside();
    return false;
  }
  // Neither is worth losing the bests for.
  if (record_.lastScoreType < ScoreTypes::None || record_.lastScoreType > ScoreTypes::BestEver)
    record_.lastScoreType = ScoreTypes::None;
  // A negative index would pass the test for free room and write before the start of the history.
  // One that is too large merely counts as full.
  record_.previousHighScoresIdx = std::max(record_.previousHighScoresIdx, 0);
  return true;
}

bool ScoreState::ExpireBests() {
  bool anyExpired = false;
  for (const ScoreTypes period : kScorePeriods) {
    if (PeriodOf(period).isCurrent(Best(period).timeStampUnixSeconds)) continue;
    // Setting 0 also renews the time stamp, so the period is current again and isn't cleared a
    // second time at the next start. The best ever never gets here, as its test is always true.
    SetScoreForType(period, 0);
    if (record_.lastScoreType == period) record_.lastScoreType = ScoreTypes::None;
    anyExpired = true;
  }
  return anyExpired;
}

bool ScoreState::IsGameModeValid() { return GameStates::Get().GameMode() == GameModes::Classic; }

void ScoreState::Save() {
  if (IsGameModeValid()) Get().file_.SaveDataAsync(ToJsonText(Get().record_, JsonFlags::Fields));
}

Score& ScoreState::Best(ScoreTypes type) { return record_.*PeriodOf(type).best; }

Event<>& ScoreState::ChangedEvent(ScoreTypes type) { return ScoreEvents::Get().*PeriodOf(type).changed; }

std::string ScoreState::LabelFor(ScoreTypes type) { return Term(PeriodOf(type).label); }

void ScoreState::SetScoreForType(ScoreTypes type, int amount) {
  Get().Best(type) = StampedNow(amount);
  ChangedEvent(type).Raise();
}

void ScoreState::SetLastScore(int amount) { Get().record_.lastScore = StampedNow(amount); }

ScoreTypes ScoreState::BestLastScoreType() {
  // Relies on the enum running from None through the periods in rising length. With Monthly as the
  // last record, a weekly best of 0 gives Weekly, and two shorter bests above 0 give Monthly. None
  // lies below every period, so nothing matches and the best ever is returned.
  for (const ScoreTypes period : kScorePeriods)
    if (period <= LastScoreType() && (period == LastScoreType() || GetScoreForType(period) == 0)) return period;
  return ScoreTypes::BestEver;
}

void ScoreState::SetCurrentScore(int value, bool notifyChange) {
  Get().currentScore_ = value;
  // Raised before BeatBests runs, so at this point the bests may still lie below the new score.
  if (notifyChange) ScoreEvents::Get().CurrentScoreChanged.Raise();
  if (IsGameModeValid()) Get().BeatBests();
}

// Goes from the shortest period to the longest, so the last one passed is the highest. A score of
// 120 against 100 today, 110 this week and 300 this month raises the first two and reports Weekly.
// An equal score beats nothing.
void ScoreState::BeatBests() {
  ScoreTypes highest = ScoreTypes::None;
  for (const ScoreTypes period : kScorePeriods) {
    if (Best(period).amount >= currentScore_) continue;
    SetScoreForType(period, currentScore_);
    highest = period;
  }
  currentBestScoreType_ = highest;
  if (highest == ScoreTypes::None) return;
  // The score and its type are stored before the notice goes out, because TopScoreCtrl reads
  // LastScoreType when it hears it.
  SetLastScore(currentScore_);
  SetLastScoreType(highest);
  ScoreEvents::NotifyScoreBeaten(highest);
  Save();
}

void ScoreState::IncScore(int numberOfBlocks, int filledRows, int filledCols, bool streakInc, const IData* iData,
                          int multiplierValue) {
  const int streak = StreakState::ActiveStreakCount();
  const PointsScoredDto points = IScoreStrategy::For(GameStates::Get().GameMode())
                                     .CalculateScore(numberOfBlocks, filledRows + filledCols, streak, streakInc,
                                                     multiplierValue, BoardClearState::BoardWasCleared());
  // The points are added before the event is raised, so a listener finds the total already
  // updated.
  AddToScoreCmd::Execute(points.PointsToAdd);
  ScoreEvents::Get().PointsScoredWithIData.Raise(iData, points);
}

float ScoreState::GetCompletionPercentage() {
  const int goal = JourneyLevel::Get().ScoreGoal();
  // The fraction isn't capped: 150 points towards a goal of 100 give 1.5.
  return goal == 0 ? -1 : static_cast<float>(GetCurrentScore()) / static_cast<float>(goal);
}

void ScoreState::RestCurrentScore(bool notifyChange) {
  Log::Info("[JQ[ScoreState][RestCurrentScore]");
  // The old score has to be entered before the next line zeroes it. In a classic game that zero
  // also passes through BeatBests, where it beats nothing and so sets the current best type back
  // to None.
  Get().AddScoreToPreviousScores(GetCurrentScore());
  SetCurrentScore(0, notifyChange);
}

void ScoreState::AddScoreToPreviousScores(int score) {
  constexpr std::string_view kTag = "[JQ[ScoreState][AddScoreToPreviousScores]";
  constexpr int kLongestHistory = 1000;  // The length comes from the server.
  if (score < 1) return;
  const int classicGames = GameStats::Get().PlayerTotalClassicPlaySessions;
  Log::Info("{} gameMode: {}, previousGameMode: {}, playerTotalClassicPlaySessions: {}, playerTotalPlaySessions: {}",
            kTag, GameStates::Get().GameMode(), GameStates::Get().PreviousGameMode(), classicGames,
            GameStats::Get().PlayerTotalPlaySessions);

  const InvHandDdaClassicConfigDataModel& settings = InvisibleHandConfigState::Get().ClassicDdaConfig;
  if (!IsGameModeValid() || !settings.enabled || settings.trackLastAttemptsCount < 1) return;
  const int gamesNeeded = settings.numberOfClassicGamesBeforeActivation;
  if (classicGames < gamesNeeded)
    return Log::Info("{} numberOfClassicGamesBeforeActivation: {} > {}", kTag, gamesNeeded, classicGames);
  Log::Info("{} trackLastAttemptsCount: {}, numberOfClassicGamesBeforeActivation: {}", kTag,
            settings.trackLastAttemptsCount, gamesNeeded);

  std::vector<int>& history = record_.previousHighScores;
  int& filled = record_.previousHighScoresIdx;
  // The check above has ruled out lengths below 1, so the history always has room for a score.
  const int length = std::min(settings.trackLastAttemptsCount, kLongestHistory);
  if (std::ssize(history) != length) {
    // A changed length discards the old scores instead of trimming them, and the filling starts
    // over.
    history.assign(length, 0);
    filled = 0;
  }
  if (filled < length) {
    history[filled++] = score;
  } else {
    // With a length of 3, the first three scores only fill the list. A fourth score of 40 turns
    // 10, 20, 30 into 20, 30, 40, and from then on each score leads to a new choice of difficulty.
    history.erase(history.begin());
    history.push_back(score);
    CalculateDdaScore();
  }
  Save();
}

void ScoreState::CalculateDdaScore() const {
  constexpr std::string_view kTag = "[JQ][ScoreState][CalculateDdaScore] ->";
  InvisibleHandConfigState& difficulty = InvisibleHandConfigState::Get();
  const auto& ranges = difficulty.ClassicDdaConfig.configRanges;
  const std::optional<int> recent =
      Summarise(record_.previousHighScores, difficulty.ClassicDdaConfig.calculateStrategy);
  if (ranges.empty() || !recent) return;

  // The lower limit of 1 avoids a division by zero while there is no best. A recent result of 450
  // against a best ever of 1000 comes to 45 percent.
  const float share = static_cast<float>(*recent) / static_cast<float>(std::max(BestEverScore(), 1));
  const float percentage = std::clamp(share * 100, 0.f, 100.f);
  // Both ends of a range belong to it and the first match wins: with 0 to 50 followed by 50 to
  // 100, exactly 50 takes the first.
  const auto chosen = std::find_if(ranges.begin(), ranges.end(), [&](const auto& entry) {
    return entry.range.min <= percentage && percentage <= entry.range.max;
  });
  const bool found = chosen != ranges.end();
  if (found && chosen->url.empty()) Log::Error("{} configUrl IsNullOrEmpty at idx: {}", kTag, chosen - ranges.begin());
  // Without a usable match the override URL chosen earlier stays in force.
  if (!found || chosen->url.empty())
    return Log::Info("{} selectedUrl IsNullOrEmpty. percentage is {}", kTag, percentage);
  Log::Info("{} percentage is {}, selectedUrl: {}", kTag, percentage, chosen->url);
  difficulty.ClassicDdaConfigOverrideUrl = chosen->url;
}

void AddToScoreCmd::Execute(int points) {
  // The sum is formed as a double, since two large ints could overflow before TruncateToInt sees
  // the result.
  ScoreState::SetCurrentScore(TruncateToInt(static_cast<double>(ScoreState::GetCurrentScore()) + points), true);
}

}  // namespace Kestrel
