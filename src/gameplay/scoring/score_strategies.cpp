/*
 * Works out two totals for a placement: one with the points for its tiles and one without them.
 * For picks the formula by game mode, and both formulas share the helpers for streak, multiplier
 * and board-clear bonus. The bonus is added after the multiplication, so it is never scaled.
 * Fractions and large values are cut to ints only at the end.
 */
#include "gameplay/scoring/score_strategies.h"

#include "gameplay/scoring/board_clear_state.h"
#include "gameplay/scoring/streak_state.h"
#include "shared/data/config_providers.h"

namespace Kestrel {
namespace {

// The factors are doubles, in which every sound score is exact and a wild reward from the server cannot overflow.
double CountedStreak(int streak, bool streakIncreased) {
  constexpr int kStreakCap = 13;
  if (!streakIncreased) return 0;
  // A streak of 20 counts as 13 unless the configuration lifts the cap.
  return StreakState::ScoreStreakConfig()->disableStreakMultiplierCap ? streak : std::min(streak, kStreakCap);
}

double Multiplier(int x2MultiplierValue) { return std::max(x2MultiplierValue, 1); }

double Bonus(bool isBoardClear) { return isBoardClear ? BoardClearState::ScorePerBoardClear() : 0; }

}  // namespace

const IScoreStrategy& IScoreStrategy::For(GameModes mode) {
  if (mode == GameModes::Classic || mode == GameModes::Journey) return Static<AlternateScoreStrategy>();
  return Static<DefaultScoreStrategy>();
}

PointsScoredDto DefaultScoreStrategy::CalculateScore(int tileCountInPlacedShape, int filledLines, int currentStreak,
                                                     bool streakIncreased, int x2MultiplierValue,
                                                     bool isBoardClear) const {
  const double multiplier = Multiplier(x2MultiplierValue);
  const double earned = 25 * std::max(filledLines, 0) + 5 * CountedStreak(currentStreak, streakIncreased);
  const double shown = earned * multiplier + Bonus(isBoardClear);
  // Tiles count once even when no line was filled. Four tiles, two lines, a streak just grown to 3
  // and a multiplier of 2 give 65 * 2 = 130, and 146 with the tiles.
  return {TruncateToInt(shown + std::max(filledLines, 1) * tileCountInPlacedShape * multiplier), TruncateToInt(shown)};
}

int AlternateScoreStrategy::GetMultiLineClearReward(int numberOfLinesCleared) {
  const auto config = CurrentConfig<ScoreConfig>();
  const std::vector<int>& rewards = config->alternateScoreConfig.lineClearRewards;
  // More lines than the table has entries earn its last reward; no lines or an empty table earn 0.
  const int entry = std::min<int>(numberOfLinesCleared, rewards.size());
  return entry < 1 ? 0 : rewards[entry - 1];
}

PointsScoredDto AlternateScoreStrategy::CalculateScore(int tileCountInPlacedShape, int filledLines, int currentStreak,
                                                       bool streakIncreased, int x2MultiplierValue,
                                                       bool isBoardClear) const {
  // The added 1 keeps the reward whole without a streak. A reward of 30 with a streak of 2 and a
  // multiplier of 2 gives 180; the tiles are then added unmultiplied.
  const double factor = Multiplier(x2MultiplierValue) * (CountedStreak(currentStreak, streakIncreased) + 1);
  const double shown = GetMultiLineClearReward(filledLines) * factor + Bonus(isBoardClear);
  return {TruncateToInt(shown + tileCountInPlacedShape), TruncateToInt(shown)};
}

}  // namespace Kestrel
