/*
 * Covers classic scoring from the points of a single move up to the saved bests, along with
 * streaks, the board clear bonus, the choice of difficulty, the random provider and the minimax
 * search. Most tests work on the game's shared state through static calls, so the order of calls
 * within a test matters: each step starts from what the last one left. Finish stands for a whole
 * game, and RestartOn begins a new run at a chosen local time, which makes the bests come from the
 * saved file. Expected lists of bests follow the order of kScorePeriods.
 */
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "gameplay/scoring/board_clear_state.h"
#include "gameplay/scoring/minimax.h"
#include "gameplay/scoring/random_provider.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/scoring/score_strategies.h"
#include "gameplay/scoring/streak_state.h"
#include "tests/support/app_test.h"
#include "tests/support/held_worker.h"
#include "tests/support/remote_config.h"

namespace Kestrel {
namespace {

using testing::ElementsAre;
using enum ScoreTypes;

struct ScoreTest : Testing::AppTest {
  // Bests are kept for Classic games; a Tutorial score of 5000 further down leaves them untouched.
  ScoreTest() { Enter(GameModes::Classic); }

  static void Enter(GameModes mode) { GameStates::Get().SetGameMode(mode); }
  static Files::Path File() { return DataDirectory::Persistent() / "user-score.json"; }
  static std::vector<int> Bests() {
    std::vector<int> bests;
    for (const ScoreTypes period : kScorePeriods) bests.push_back(ScoreState::GetScoreForType(period));
    return bests;
  }
  static void Finish(int score) {
    ScoreState::SetCurrentScore(score, true);
    ScoreState::RestCurrentScore(false);
  }
  // `date` is the local time in a zone that is `zone` ahead of UTC.
  void RestartOn(DateTime date, TimeSpan zone = {}) {
    Restart();
    // The clock takes a UTC instant and the zone: local midnight on 5 March, nine hours ahead, is
    // passed as 15:00 on 4 March.
    Clock::Get().SetVirtual((date - zone).WithKind(DateKind::Utc), zone);
    Enter(GameModes::Classic);
  }
  // 'x' clears a line and '.' does not. Gives the streak after each move.
  static std::string Play(std::string_view moves) {
    std::string streaks;
    for (const char move : moves) {
      // The test plays the part of the game here: it reports the move to the streak first and only
      // then adds a clearing move to the shared count. Each streak is written as one digit, so a
      // run must stay below 10 for the text to line up with the moves.
      StreakState::OnShapePlaced(move == 'x');
      GameStates::Get().MovesContributingToStreakCount += move == 'x';
      streaks += ToText(StreakState::Get().StreakCount.GetValue());
    }
    return streaks;
  }
};

// In the alternate rows the points added are the points shown plus one per block. Two lines with a
// multiplier of 2 and a board clear show 20 x 2 + 300 = 340, and four blocks make that 344. One
// line at a grown streak of 20 shows 140, not 210, because the streak's factor is capped.
TEST_F(ScoreTest, BothFormulasGiveTheirPoints) {
  constexpr GameModes kAlternate = GameModes::Classic, kDefault = GameModes::Tutorial;
  const struct {
    GameModes mode;
    int blocks, lines, streak;
    bool grew;
    int multiplier;
    bool boardClear;
    int added, shown;
  } cases[] = {
      {kAlternate, 4, 0, 0, false, 0, false, 4, 0},
      {kAlternate, 4, 1, 9, false, 1, false, 14, 10},
      {kAlternate, 5, 3, 2, true, 0, false, 185, 180},
      {kAlternate, 1, 8, 0, false, 0, false, 251, 250},
      {kAlternate, 1, 1, 20, true, 0, false, 141, 140},
      {kAlternate, 4, 2, 0, false, 2, true, 344, 340},
      {kDefault, 4, 0, 0, false, 0, false, 4, 0},
      {kDefault, 4, 1, 1, true, 0, false, 34, 30},
      {kDefault, 3, 2, 7, false, 0, false, 56, 50},
      {kDefault, 2, 1, 15, true, 2, true, 484, 480},
      {GameModes::Journey, 4, 1, 0, false, 0, false, 14, 10},
  };
  for (const auto& c : cases) {
    const PointsScoredDto points =
        IScoreStrategy::For(c.mode).CalculateScore(c.blocks, c.lines, c.streak, c.grew, c.multiplier, c.boardClear);
    EXPECT_EQ(points.PointsToAdd, c.added);
    EXPECT_EQ(points.DisplayPoints, c.shown) << c.added;
  }
}

TEST_F(ScoreTest, TheServerSteersTheRewardsTheCapAndTheBonus) {
  const auto shown = [] { return AlternateScoreStrategy().CalculateScore(1, 3, 20, true, 0, false).DisplayPoints; };
  Testing::UseRemoteConfig(R"({"scoreConfig": {"alternateScoreConfig": {"lineClearRewards": [1, 2]}},
                               "scoreStreakMechanic": {"disableStreakMultiplierCap": true},
                               "boardClearConfig": {"enabledInGameModes": ["Classic", "Nonsense"]}})");
  // Three lines are more than the list has rewards for, so the last reward, 2, applies. With the
  // cap off, a grown streak of 20 multiplies by 21, which gives 42.
  EXPECT_EQ(shown(), 42);
  EXPECT_FALSE(BoardClearState::BoardClearIsAvailableInCurrentGame());
  Testing::UseRemoteConfig(R"({"scoreConfig": {"alternateScoreConfig": {"lineClearRewards": []}}})");
  // An empty list of rewards gives no points for lines and must not be read past its end.
  EXPECT_EQ(shown(), 0);
}

TEST_F(ScoreTest, AStreakStartsAtTheThirdClearAndEndsAtTheThirdMiss) {
  // In the first game the third clear gives 1, and the clear after two misses wipes those misses,
  // so three new ones are needed to end the streak. Before a streak has started, a clear does not
  // wipe them: in "x..x.xxx" the fifth move is the third miss in all, the two clears so far are
  // lost, and three more are needed.
  for (const auto [moves, streaks] : {std::pair{"xxxx..x...xxx", "0012223330001"},
                                      {"x..xx", "00001"},
                                      {"x..x.xxx", "00000001"},
                                      {"....xxx", "0000001"}}) {
    // Both resets are needed, since the count of contributing moves lives in GameStates and the
    // streak itself in StreakState.
    GameStates::Get().ResetBeforeGame();
    StreakState::ResetBeforeGame();
    EXPECT_EQ(Play(moves), streaks) << moves;
  }
  EXPECT_EQ(GameStats::Get().CurrentRound.maxCombo, 3);

  StreakState::OnBoardCleared();
  // The last game left a streak of 1. After a board clear it outlives six misses, but the next
  // clear brings back the usual allowance, and the third miss after it ends the streak.
  EXPECT_EQ(Play("......x..."), "1111112220");
}

TEST_F(ScoreTest, OnlyAnEmptyBoardAfterTheFirstBankEarnsTheBonusAndOnlyOnce) {
  int celebrations = 0;
  BoardClearEvents::Get().BoardCleared.Subscribe(WholeRun(), [&] { ++celebrations; });
  BoardAndLayersData board;
  // Sets the flag from the board as it now stands, then scores one block and one line. That is 1 +
  // 10 = 11, or 311 with the bonus of 300.
  const auto pointsOfALine = [&] {
    ScoreState::SetCurrentScore(0, false);
    BoardClearState::SetBoardClearedState(board);
    ScoreState::IncScore(1, 1, 0, false, nullptr, 0);
    return ScoreState::GetCurrentScore();
  };
  EXPECT_EQ(pointsOfALine(), 11);
  // The same empty board earned nothing a moment ago, when no bank had been refreshed yet.
  GameStates::Get().BankRefreshCount = 1;
  EXPECT_EQ(pointsOfALine(), 311);
  board.gridData[7][7] = 3;
  EXPECT_EQ(pointsOfALine(), 11) << "The flag of the move before must not count again";
  // A cell with an apple does not keep the board from counting as empty, even though its grid
  // value is still 3; the box added next does.
  board.gridLayers[MechanicBlockTypes::Apple][7][7] = 1;
  EXPECT_EQ(pointsOfALine(), 311);
  board.gridLayers[MechanicBlockTypes::Box][7][7] = 1;
  EXPECT_EQ(pointsOfALine(), 11);
  EXPECT_EQ(celebrations, 2);
}

TEST_F(ScoreTest, OnlyAHigherClassicScoreBeatsABest) {
  std::vector<ScoreTypes> beaten;
  ScoreEvents::Get().ScoreBeaten.Subscribe(WholeRun(), [&](ScoreTypes type) { beaten.push_back(type); });
  Finish(100);
  ScoreState::SetScoreForType(Daily, 10);
  ScoreState::SetScoreForType(Weekly, 20);
  // Only the longest period beaten is reported, and an equal score beats nothing. So 10 is silent,
  // 11 beats the daily 10, 21 the weekly 20, 100 the weekly 21 but not the monthly 100, and 101
  // the best ever.
  for (const int score : {10, 11, 21, 100, 101}) ScoreState::SetCurrentScore(score, true);
  EXPECT_THAT(beaten, ElementsAre(BestEver, Daily, Weekly, Weekly, BestEver));

  Enter(GameModes::Tutorial);
  Finish(5000);
  EXPECT_THAT(Bests(), testing::Each(101));
}

// The score that beats a best is saved behind what the file worker holds, and its move does not wait for that.
TEST_F(ScoreTest, ANewBestWaitsForNoneOfTheFileWorkersJobsAndIsKeptOnceItLands) {
  Finish(100);
  {
    // Holds back the file worker while the best is beaten. The block ends before the file is read,
    // so the save can land first.
    Testing::HeldWorker worker;
    ScoreState::SetCurrentScore(150, true);
    EXPECT_FALSE(worker.Release()) << "beating the best waited for the file worker";
  }
  EXPECT_EQ(ParseJson<ScoreDataModel>(*Files::ReadText(File()), JsonFlags::Fields).bestEverScore.amount, 150);
  Restart();
  Enter(GameModes::Classic);
  EXPECT_THAT(Bests(), testing::Each(150));
}

TEST_F(ScoreTest, BestsExpireWithTheirPeriodsAndWeeksStartOnSunday) {
  Finish(500);  // On Wednesday, 4 March.
  RestartOn(DateTime::Of(2026, 3, 4, 23, 59));
  EXPECT_THAT(Bests(), testing::Each(500));
  EXPECT_EQ(ScoreState::BestLastScoreType(), BestEver);

  RestartOn(DateTime::Of(2026, 3, 7, 23, 59));
  // On Saturday the day has changed but the week has not.
  EXPECT_THAT(Bests(), ElementsAre(0, 500, 500, 500, 500));
  EXPECT_EQ(ScoreState::BestLastScoreType(), Daily);
  // 40 beats only the expired daily best, since the other periods still hold 500.
  Finish(40);
  EXPECT_EQ(ScoreState::LastScoreType(), Daily);

  RestartOn(DateTime::Of(2026, 3, 8));
  // Sunday's midnight ends the day and the week together, so the 40 goes along with the weekly
  // 500.
  EXPECT_THAT(Bests(), ElementsAre(0, 0, 500, 500, 500));
  EXPECT_EQ(ScoreState::LastScoreType(), None);
  RestartOn(DateTime::Of(2026, 4, 1));
  EXPECT_THAT(Bests(), ElementsAre(0, 0, 0, 500, 500));
  RestartOn(DateTime::Of(2027, 1, 1));
  EXPECT_THAT(Bests(), ElementsAre(0, 0, 0, 0, 500));
}

TEST_F(ScoreTest, EachPeriodEndsAtLocalMidnight) {
  // Far from UTC, so that a period told by the UTC date would end at the wrong time.
  const TimeSpan zone = TimeSpan::FromHours(9);
  // Each period is judged on its own. A score from Tuesday 31 March read on 1 April has lost its
  // day and month but keeps its week, which began on Sunday 29 March.
  const struct {
    DateTime set, read;
    std::vector<int> bests;  // Daily, weekly, monthly, yearly, best ever.
  } cases[] = {
      {DateTime::Of(2026, 3, 4, 0, 0), DateTime::Of(2026, 3, 4, 23, 59, 59), {500, 500, 500, 500, 500}},
      {DateTime::Of(2026, 3, 4, 23, 59), DateTime::Of(2026, 3, 5, 0, 0), {0, 500, 500, 500, 500}},
      // From Saturday night to Sunday morning, and from Sunday to the Saturday after.
      {DateTime::Of(2026, 3, 7, 23, 59), DateTime::Of(2026, 3, 8, 0, 0), {0, 0, 500, 500, 500}},
      {DateTime::Of(2026, 3, 8, 0, 0), DateTime::Of(2026, 3, 14, 23, 59, 59), {0, 500, 500, 500, 500}},
      // A week that spans two months, and one that spans two years.
      {DateTime::Of(2026, 3, 31, 12, 0), DateTime::Of(2026, 4, 1, 0, 0), {0, 500, 0, 500, 500}},
      {DateTime::Of(2026, 12, 31, 23, 0), DateTime::Of(2027, 1, 1, 1, 0), {0, 500, 0, 0, 500}},
      // The same day and month of the next year.
      {DateTime::Of(2025, 3, 4, 12, 0), DateTime::Of(2026, 3, 4, 12, 0), {0, 0, 0, 0, 500}},
  };
  for (const auto& c : cases) {
    // Deleted before the restart, so that the new run finds no bests from the case before, whose
    // best ever never expires.
    Files::Delete(File());
    RestartOn(c.set, zone);
    Finish(500);
    RestartOn(c.read, zone);
    EXPECT_EQ(Bests(), c.bests) << c.set.Format("yyyy-MM-dd HH:mm") << " read " << c.read.Format("yyyy-MM-dd HH:mm");
  }
}

TEST_F(ScoreTest, ADamagedFileIsSetAsideAndBestsAreSavedAgain) {
  // The text breaks off inside a key, so it cannot be parsed at all.
  Files::Write(File(), R"({"bestEverScore": {"amo)");
  Finish(70);
  EXPECT_TRUE(Logged("[LoadValuesFromJson]"));
  EXPECT_TRUE(Files::Exists(File().string() + ".corrupt"));
  Restart();
  // Read in a new run, so the 70 shows that saving works again after the damaged file was moved
  // away.
  EXPECT_EQ(ScoreState::BestEverScore(), 70);
}

TEST_F(ScoreTest, TheLatestScoresChooseTheDifficultyOnceTheHistoryIsFull) {
  auto& difficulty = InvisibleHandConfigState::Get();
  difficulty.ClassicDdaConfig = {
      true, 3, 0, " AVG ", {{"", "easy", {0, 49}}, {"", "even", {50, 50}}, {"", "hard", {0, 100}}}};
  // The 0 does not enter the history, so these four games leave three entries, and the choice is
  // made with the game after them.
  for (const int score : {400, 100, 0, 300}) Finish(score);
  EXPECT_EQ(difficulty.ClassicDdaConfigOverrideUrl, "");
  Finish(200);
  // The latest three entries, 100, 300 and 200, average 200, which is 50 percent of the best, 400.
  // Both "even" and "hard" include 50, and the first in the list wins.
  EXPECT_EQ(difficulty.ClassicDdaConfigOverrideUrl, "even");

  difficulty.ClassicDdaConfig.calculateStrategy = "";
  Finish(1);
  EXPECT_EQ(difficulty.ClassicDdaConfigOverrideUrl, "hard");
  difficulty.ClassicDdaConfig.trackLastAttemptsCount = 0;
  Finish(1);
  // With a count of 0 the last game is not recorded and the history stays as it was, so there is a
  // single 1 at the end.
  EXPECT_THAT(ParseJson<ScoreDataModel>(*Files::ReadText(File())).previousHighScores, ElementsAre(300, 200, 1));
}

TEST(RandomProviderTest, RepeatsWithItsSeedAndStaysBelowOne) {
  EXPECT_EQ(SystemRandomProvider(7).NextFloat(), SystemRandomProvider(7).NextFloat());
  EXPECT_NE(SystemRandomProvider(7).NextFloat(), SystemRandomProvider(8).NextFloat());
  // The largest double below one rounds up to 1 in a plain conversion to float, so Narrow has to
  // keep the result below it.
  EXPECT_LT(SystemRandomProvider::Narrow(std::nextafter(1.0, 0.0)), 1.f);
}

TEST(MinimaxTest, BuildsEveryPositionAndTakesTheFirstOfEqualMoves) {
  Minimax::Node root{{{1, 2}, {0, 0}, {0, 1}}};
  Minimax::GenerateChildren(root, 2);
  // Three empty cells give three children. The grandchild checked next has two of them filled, one
  // by each side.
  ASSERT_EQ(root.Children.size(), 3u);
  EXPECT_EQ(root.Children[2]->Children.at(1)->Board, (Minimax::Grid{{1, 2}, {0, 2}, {1, 1}}));
  EXPECT_THAT(Minimax::FindBestMove(root.Board, 2), ElementsAre(1, 0));
  // A full board also answers 0, 0, which looks like a move to the first cell, so a caller must
  // know that there is room.
  EXPECT_THAT(Minimax::FindBestMove({{1, 2}}, 2), ElementsAre(0, 0));
}

}  // namespace
}  // namespace Kestrel
