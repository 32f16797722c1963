/*
 * Drives the streak rules with short strings of moves. Play feeds each move to EvaluateStreak,
 * which changes the fixture's one StreakData and reports what happened, so later calls in a test
 * go on from where earlier ones stopped. The best combo is read from the shared round statistics.
 */
#include "gameplay/logic/layered/systems/streak.h"

#include "gameplay/core/game_stats.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel::Layered;
using enum StreakChange;
using Kestrel::ScoreStreakConfig;

struct StreakTest : AppTest {
  // Two clearing moves before it rises, three misses end it.
  ScoreStreakConfig config = [] {
    ScoreStreakConfig config;
    config.streakEnabledAfterClears = 2;
    config.resetStreakAfterNonClearPlacements = 3;
    return config;
  }();
  StreakData streak = StreakData::Make(0, 0, 3, 0, config);

  // 'c' a placement that clears, '-' one that does not.
  std::vector<StreakChange> Play(std::string_view moves) {
    std::vector<StreakChange> changes;
    for (const char move : moves) changes.push_back(EvaluateStreak(streak, move == 'c'));
    return changes;
  }
};

TEST_F(StreakTest, RisesAfterEnoughClearingMovesAndSurvivesFewerMissesThanItsAllowance) {
  // With two clears needed, the first two only count and the third raises the streak to 1.
  EXPECT_THAT(Play("ccc"), testing::ElementsAre(None, None, Increased));
  EXPECT_EQ(streak.CurrentStreak, 1);
  EXPECT_EQ(Kestrel::GameStats::Get().CurrentRound.maxCombo, 1);

  // Reset is reported for a miss within the allowance too: 3 - 2 = 1 miss is left and the streak
  // still stands at 1.
  EXPECT_THAT(Play("--"), testing::ElementsAre(Reset, Reset));
  EXPECT_EQ(streak.CurrentStreak, 1);
  EXPECT_EQ(streak.NonClearPlacementsUntilStreakReset(), 1);
  EXPECT_THAT(Play("c"), testing::ElementsAre(Increased));
  EXPECT_EQ(streak.CurrentStreak, 2);
  // One clear restores the whole allowance.
  EXPECT_EQ(streak.NonClearPlacementsUntilStreakReset(), 3);

  EXPECT_THAT(Play("---"), testing::ElementsAre(Reset, Reset, Reset));
  EXPECT_EQ(streak, streak.Reset());
  EXPECT_EQ(streak.MaxNonClearPlacementsForStreakReset, 3);
  // It starts over, waiting for two clearing moves again; the best combo of the round stays.
  EXPECT_THAT(Play("cc"), testing::ElementsAre(None, None));
  EXPECT_EQ(Kestrel::GameStats::Get().CurrentRound.maxCombo, 2);
}

TEST_F(StreakTest, CountsNoMissBeforeItHasStarted) {
  // Misses leave the two clears counted, so the next clear, the third, starts the streak.
  EXPECT_THAT(Play("c-c---"), testing::ElementsAre(None, None, None, None, None, None));
  EXPECT_EQ(streak.StreakResetCounter, 0);
  EXPECT_EQ(streak.MovesContributingToStreakCount, 2);
  EXPECT_THAT(Play("c"), testing::ElementsAre(Increased));
}

}  // namespace
}  // namespace Testing
