/*
 * Finishes games and checks which chests they earn: a classic game by a chance that grows with the
 * gathered score, a journey win by a schedule of levels. Tests change the rules in place, then
 * FinishClassic or WinJourney sets the mode with the score or level and runs the end-of-game
 * command. An earned chest waits in the progression, where Pending reads it as text. It stays
 * there until it is opened, cleared or replaced, so a test that plays several games has to deal
 * with it before the next check.
 */
#include "meta/puzzles/chests/gacha_earning.h"

#include "gameplay/scoring/score_state.h"
#include "meta/end_game/end_game_screen.h"
#include "meta/journey/core/journey_services.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/puzzles/chests/gacha_rewards.h"
#include "tests/meta/puzzles/puzzle_config_fixture.h"

namespace Kestrel {
namespace {

using Corvane::GameEndReason;
using State = IQPuzzleProgressionState;

// `period` is the highest position and is itself included: a classic schedule of 5 has the six
// positions 0 to 5, and a journey one of 10 covers levels 1 to 10.
GachaRewardScheduleDataModel Schedule(int period, std::vector<std::pair<const char*, int>> entries) {
  GachaRewardScheduleDataModel schedule{.maxScheduleIndex = period};
  for (const auto& [rarity, index] : entries) schedule.rewardSchedule.push_back({rarity, index});
  return schedule;
}

std::string Rarity(const GachaScheduleEntry& entry) { return entry ? entry->gachaRarity : "none"; }

struct GachaEarningTest : Testing::PuzzleConfigTest {
  // A fixed seed makes the draws the same in every run. Draws within a test share it, so adding
  // one shifts those after it.
  Random random{7};
  // A plain pointer into `config`, which owns the model; it holds as long as a test does not
  // replace gachaConfigDataModel.
  IQPuzzleGachaConfigDataModel* chests = config->gachaConfigDataModel.get();

  // One common puzzle of six pieces, a "wooden" chest of two, classic and journey rules that can give chests, and the
  // initial assets on the device.
  GachaEarningTest() : PuzzleConfigTest({"f1", "f2", "f3", "f4", "f5", "f6"}) {
    chests->gachaDataModels = {{.rarity = "wooden", .rewardAmount = 2, .pieceProbabilities = {{"common", 1}}},
                               {.rarity = "bronze", .rewardAmount = 3, .pieceProbabilities = {{"common", 1}}}};
    auto& classic = chests->classicGachaConfig.emplace();
    classic.canObtainGacha = true;
    // Certain once 1000 points are gathered, never before any.
    classic.probabilities = {{.maxChests = 1,
                              .maxCumulativeScore = 1000,
                              .minimumScoreRequiredForGachaChance = 100,
                              .probability = Curve::Linear(0, 1)}};
    // A single entry at position 0 makes every classic chest wooden.
    classic.repeatingGachaSchedule = Schedule(0, {{"wooden", 0}});
    auto& journey = chests->journeyGachaConfig.emplace();
    journey.canObtainGacha = true;
    // Chests at levels 3, 7 and 10 of each round of ten, so the next round has them at 13, 17 and
    // 20. Bronze sits at 7 alone, to tell the entries apart.
    journey.repeatingGachaRewardSchedule = Schedule(10, {{"wooden", 3}, {"bronze", 7}, {"wooden", 10}});
    Apply();
    // Without this no game earns anything; one test takes it back to check just that.
    SetPuzzleInitialAssetsDownloadedCmd::Execute();
  }
  // Needed again after a restart. Edits made in place to the same model take effect without it, as
  // most tests here rely on.
  void Apply() { SetIQPuzzleConfigCmd::Execute(config); }
  // The score has to be set before the command runs, since the command reads it from ScoreState.
  void FinishClassic(int score, GameEndReason reason = GameEndReason::Lose) {
    GameStates::Get().SetGameMode(GameModes::Classic);
    ScoreState::SetCurrentScore(score, false);
    TriggerGameFinishedGachaActionsCmd::Execute(reason, random);
  }
  // Wins saga level `level` (from 0).
  void WinJourney(int level) {
    // The level index starts at 0 and schedules count from 1, so WinJourney(2) wins level 3.
    GameStates::Get().SetGameMode(GameModes::Journey);
    SagaState::SetLevelIdx(level);
    TriggerGameFinishedGachaActionsCmd::Execute(GameEndReason::Win, random);
  }
  // Gives rarity, source, piece count and level, as in "bronze Journey 3 at 7". A classic chest
  // has no level and reads "at 0".
  static std::string Pending() {
    const auto chest = State::PendingGachaResults();
    return chest ? fmt::format("{} {} {} at {}", chest->gachaRarity, EnumName(chest->gachaSource),
                               chest->piecesAwarded.size(), chest->journeyLevelRewardedAt)
                 : "none";
  }
  static std::string SavedFile() { return IQPuzzleProgressionService::LoadProgression(); }
};

// Classic games earn when lost or abandoned, journey levels only when won, and a daily game not
// even then.
TEST_F(GachaEarningTest, WhichEndedGamesCanEarnAChest) {
  struct Case {
    GameModes mode;
    GameEndReason reason;
    bool earns;
  } const cases[] = {
      {GameModes::Classic, GameEndReason::Lose, true},         {GameModes::Classic, GameEndReason::Abandon, true},
      {GameModes::Classic, GameEndReason::Discontinue, false}, {GameModes::Journey, GameEndReason::Win, true},
      {GameModes::Journey, GameEndReason::Lose, false},        {GameModes::Daily, GameEndReason::Win, false},
  };
  for (const auto& [mode, reason, earns] : cases) {
    GameStates::Get().SetGameMode(mode);
    EXPECT_EQ(GetCanEarnGachaQry::Execute(reason), earns) << EnumName(mode) << " " << EnumName(reason);
  }
  // The loop ends on a daily game, which can never earn, so the mode goes back to classic for the
  // checks below to depend on the rules alone.
  GameStates::Get().SetGameMode(GameModes::Classic);
  chests->classicGachaConfig->canObtainGacha = false;
  EXPECT_FALSE(GetCanEarnGachaQry::Execute(GameEndReason::Lose));
  // Allowed again, so that the switched-off feature is the one thing left to stop the chest.
  chests->classicGachaConfig->canObtainGacha = true;
  config->enabled = false;
  EXPECT_FALSE(GetCanEarnGachaQry::Execute(GameEndReason::Lose));
}

TEST_F(GachaEarningTest, AClassicGameBelowTheMinimumAddsNothingAndNeverEarns) {
  auto* record = State::IQPuzzleProgressionDataModel();
  // Five times the 1000 points that make a chest certain, so the minimum of 100 is all that can
  // hold it back.
  record->gachaProgression.cumulativeScoreSinceLastClassicGachaReceived = 5000;
  FinishClassic(99);
  EXPECT_EQ(State::CumulativeScoreSinceLastClassicGachaReceived(), 5000);
  EXPECT_EQ(Pending(), "none") << "a full bar, but this game scored too little";
  FinishClassic(100);
  // Exactly 100 meets the minimum and is added. Earning the chest does not reset the sum, and a
  // sum past the curve's end counts as its end.
  EXPECT_EQ(State::CumulativeScoreSinceLastClassicGachaReceived(), 5100);
  EXPECT_EQ(Pending(), "wooden Classic 2 at 0") << "a full curve earns for certain";
}

TEST_F(GachaEarningTest, TheClassicChanceGrowsWithTheScoreGatheredThisGameIncluded) {
  // From an empty bar, a game of 1000 points fills it and so earns for certain.
  FinishClassic(1000);
  EXPECT_EQ(Pending(), "wooden Classic 2 at 0");

  // Half a bar earns about half the time.
  int earned = 0;
  for (int game = 0; game < 400; ++game) {
    // Set anew for each draw: 500 of 1000 gives a chance of one half, so about 200 of the 400
    // draws should earn. The bounds lie 40 away, four standard deviations.
    State::IQPuzzleProgressionDataModel()->gachaProgression.cumulativeScoreSinceLastClassicGachaReceived = 500;
    // Only meets the minimum of 100. The query adds nothing to the sum itself; the end-of-game
    // command does that.
    ScoreState::SetCurrentScore(100, false);
    earned += GetClassicGachaEarnedQry::Execute(random);
  }
  EXPECT_GT(earned, 160);
  EXPECT_LT(earned, 240);

  // An end of 0 leaves nothing to measure the sum against, so the answer is no instead of a
  // division by zero.
  chests->classicGachaConfig->probabilities[0].maxCumulativeScore = 0;
  EXPECT_FALSE(GetClassicGachaEarnedQry::Execute(random)) << "no curve end";
}

TEST_F(GachaEarningTest, AStageIndexPastTheStagesReadsTheLastAndIsSaved) {
  auto& stages = chests->classicGachaConfig->probabilities;
  stages.push_back(stages[0]);
  // The second stage gets its own end, so that the value read tells which stage was used.
  stages[1].maxCumulativeScore = 2000;
  // Only indices 0 and 1 exist. The query falls back to 1 and also writes it into the progression,
  // which the saved text shows.
  State::IQPuzzleProgressionDataModel()->gachaProgression.classicProbabilityIndex = 9;
  RunFrames();
  ASSERT_EQ(GetClassicGachaCurrentProbabilityContainerQry::Execute()->maxCumulativeScore, 2000);
  RunFrames();
  EXPECT_THAT(SavedFile(), testing::HasSubstr(R"("classicProbabilityIndex":1)"));
  // With no stages there is no last one to fall back on, so the result is empty.
  stages.clear();
  EXPECT_FALSE(GetClassicGachaCurrentProbabilityContainerQry::Execute());
}

// The position is the count of chests received, wrapped over the period, and the entry is the last
// one whose index is not past it. Positions 0 and 1 give A, 2 and 3 give B, 4 and 5 give C, and a
// count of 6 wraps to 0 and gives A again.
TEST_F(GachaEarningTest, TheClassicScheduleEntryWalksThePeriod) {
  const auto schedule = Schedule(5, {{"A", 0}, {"B", 2}, {"C", 4}});
  std::string next;
  for (unsigned received = 0; received <= 6; ++received)
    next += Rarity(GetGachaRewardScheduleContainerForClassicGachaReceivedQry::Execute(received, schedule));
  EXPECT_EQ(next, "AABBCCA");
  EXPECT_EQ(Rarity(GetGachaRewardScheduleContainerForClassicGachaReceivedQry::Execute(3, Schedule(5, {}))), "none");
  EXPECT_EQ(
      Rarity(GetGachaRewardScheduleContainerForClassicGachaReceivedQry::Execute(9, Schedule(0, {{"A", 0}, {"B", 4}}))),
      "B")
      << "without a period the count itself is the position";
}

// A period of 3 includes position 3, so the starting schedule serves four chests, counts 0 to 3,
// and the repeating one takes over at 4.
TEST_F(GachaEarningTest, TheStartingClassicScheduleServesItsPeriodThenTheRepeatingOne) {
  chests->classicGachaConfig->startingGachaSchedule = Schedule(3, {{"bronze", 0}});
  for (unsigned received = 0; received <= 5; ++received) {
    State::IQPuzzleProgressionDataModel()->gachaProgression.totalClassicGachaReceived = received;
    EXPECT_EQ(GetActiveClassicGachaScheduleQry::Execute()->rewardSchedule[0].gachaRarity,
              received <= 3 ? "bronze" : "wooden")
        << received;
  }
}

// Unlike the classic schedule, a journey entry counts only at its exact level; the levels between
// give nothing.
TEST_F(GachaEarningTest, JourneyChestsComeAtTheScheduledLevels) {
  std::vector<int> rewarded;
  for (int level = 0; level < 22; ++level) {
    WinJourney(level);
    if (const auto chest = State::PendingGachaResults()) {
      rewarded.push_back(level + 1);
      EXPECT_EQ(chest->gachaSource, GameModes::Journey);
      EXPECT_EQ(chest->gachaRarity, (level + 1) % 10 == 7 ? "bronze" : "wooden") << level;
      // The chest records its level within the round, with 10 and not 0 for the last one: level 13
      // gives 3, level 20 gives 10.
      EXPECT_EQ(chest->journeyLevelRewardedAt, (level + 1) % 10 == 0 ? 10 : (level + 1) % 10);
      // Cleared, not opened: clearing unlocks no pieces. Opening them would use up the six pieces
      // within the first three chests, and the later levels would draw nothing.
      SetPendingGachaResultsCmd::Execute(nullptr);
    }
  }
  EXPECT_EQ(rewarded, (std::vector{3, 7, 10, 13, 17, 20}));
}

// A kill during the winning move can leave the chest saved and the win not: the win replayed draws no second chest.
TEST_F(GachaEarningTest, AJourneyChestIsDrawnOnceForItsLevel) {
  WinJourney(2);
  ASSERT_EQ(Pending(), "wooden Journey 2 at 3");
  // The chest has to come back from the save; the configuration does not, so it is applied again
  // before the chest is opened.
  Restart();
  Apply();
  RewardPendingGachaResultsCmd::Execute();
  ASSERT_EQ(Pending(), "none");
  // With the first chest opened and four pieces still locked, only the record of the rewarded
  // level can prevent a second one here.
  WinJourney(2);
  EXPECT_EQ(Pending(), "none");
  WinJourney(6);
  EXPECT_EQ(Pending(), "bronze Journey 3 at 7");
}

TEST_F(GachaEarningTest, AStartingJourneyScheduleServesTheLevelsItCovers) {
  // Covers levels 1 to 4 and gives bronze at 2. The repeating schedule has nothing at 2 either, so
  // that chest can come only from here.
  chests->journeyGachaConfig->startingGachaRewardSchedule = Schedule(4, {{"bronze", 2}});
  WinJourney(1);  // Level 2.
  EXPECT_EQ(Pending(), "bronze Journey 3 at 2");
  SetPendingGachaResultsCmd::Execute(nullptr);
  WinJourney(4);  // Level 5 lies past it: the repeating schedule has nothing there.
  EXPECT_EQ(Pending(), "none");
}

TEST_F(GachaEarningTest, NoChestWhenTheAssetsAreMissingOrNothingIsLeftToDraw) {
  State::IQPuzzleProgressionDataModel()->initialAssetsDownloaded = false;
  WinJourney(2);
  FinishClassic(1000);
  EXPECT_EQ(Pending(), "none") << "the chests' art is not on the device";
  // The game's 1000 points are not gathered either while the assets are missing, so the bar does
  // not fill unseen.
  EXPECT_EQ(State::CumulativeScoreSinceLastClassicGachaReceived(), 0);

  State::IQPuzzleProgressionDataModel()->initialAssetsDownloaded = true;
  for (const char* piece : {"f1", "f2", "f3", "f4", "f5", "f6"}) UnlockPuzzlePieceCmd::Execute(piece);
  WinJourney(2);
  EXPECT_EQ(Pending(), "none") << "every piece is unlocked";
  // 1000 points make the chest certain, so its absence comes from having no pieces left and not
  // from chance.
  FinishClassic(1000);
  EXPECT_EQ(Pending(), "none") << "a classic chest that draws nothing is dropped";
}

TEST_F(GachaEarningTest, AChestThatDrawsNothingLeavesTheEarlierOneInPlace) {
  WinJourney(2);
  ASSERT_EQ(Pending(), "wooden Journey 2 at 3");
  chests->gachaDataModels[0].pieceProbabilities.clear();  // Now nothing can be drawn.
  // Creates the chest directly, past the chance and the schedule, so that only the draw of pieces
  // decides.
  CreatePendingClassicGachaCmd::Execute("wooden", random);
  EXPECT_EQ(Pending(), "wooden Journey 2 at 3");
  CreatePendingClassicGachaCmd::Execute("bronze", random);
  EXPECT_EQ(Pending(), "bronze Classic 3 at 0") << "one that draws replaces it";
}

// The chest is on disk when the command returns: a classic loss deletes the saved game in this same frame.
TEST_F(GachaEarningTest, TheEarnedChestIsSavedAtOnce) {
  // Frames run before the game and none after it, so the chest and the score found in the file
  // were written by the command itself.
  RunFrames();
  FinishClassic(1000);
  EXPECT_THAT(SavedFile(), testing::HasSubstr(R"("gachaRarity":"wooden")"));
  EXPECT_THAT(SavedFile(), testing::HasSubstr(R"("cumulativeScoreSinceLastClassicGachaReceived":1000)"));
}

TEST_F(GachaEarningTest, TheBarsShowOnlyWithTheAssetsAndTheGuidanceAllowing) {
  EXPECT_TRUE(GetShouldShowGachaProgressBarQry::Execute()) << "no guidance";
  // The reference stays good because `config` owns the new object; the later changes through it
  // take effect at once.
  auto& ftue = *(config->ftueConfigDataModel = std::make_shared<IQPuzzleFtueConfigDataModel>());
  ftue.enabled = true;
  ftue.showProgressBarAtJourneyLevel = 5;
  EXPECT_FALSE(GetShouldShowGachaProgressBarQry::Execute());
  ftue.ftueShowProgressBar = true;
  EXPECT_TRUE(GetShouldShowGachaProgressBarQry::Execute());

  // Index 3 is level 4, one short of the configured 5; index 4 is the first to reach it.
  SagaState::SetLevelIdx(3);
  EXPECT_FALSE(GetJourneyLevelReachedForGachaProgressBarRevealQry::Execute());
  SagaState::SetLevelIdx(4);
  // Asking has a lasting effect: the first yes stores that the bar is revealed and the level it
  // counts from. That is why index 0 still gets a yes below.
  EXPECT_TRUE(GetJourneyLevelReachedForGachaProgressBarRevealQry::Execute());
  EXPECT_EQ(State::PreviousGachaRewardedJourneyLevel(), 4) << "the bar counts from the level it appeared at";
  SagaState::SetLevelIdx(0);
  EXPECT_TRUE(GetJourneyLevelReachedForGachaProgressBarRevealQry::Execute()) << "revealed for good";
  ftue.enabled = false;
  EXPECT_FALSE(GetJourneyLevelReachedForGachaProgressBarRevealQry::Execute()) << "no bar without guidance";
}

TEST_F(GachaEarningTest, TheJourneyBarCountsFromTheLastChestOrWithinThePeriod) {
  chests->journeyGachaConfig->repeatingGachaRewardSchedule = Schedule(10, {{"wooden", 3}, {"bronze", 7}});
  State::IQPuzzleProgressionDataModel()->gachaProgression.lastRewardedGachaJourneyLevel = 3;
  // The argument is the number of levels won. With the last chest at 3 and the next at 7, the bar
  // spans 7 - 3 = 4 and stands at 4 - 3 = 1.
  EXPECT_EQ(GetJourneyGachaProgressionQry::Execute(4), (Progression<int>{1, 4}));
  chests->journeyGachaConfig->useJourneyLevelForGachaBarDisplay = true;
  // With this setting the same point reads as plain levels within the period, 4 of 7, with the
  // last chest left out.
  EXPECT_EQ(GetJourneyGachaProgressionQry::Execute(4), (Progression<int>{4, 7}));
  chests->journeyGachaConfig->repeatingGachaRewardSchedule.reset();
  EXPECT_EQ(GetJourneyGachaProgressionQry::Execute(4), std::nullopt);
}

// Journey levels won one after another, each chest opened as it is earned, as the bar sees them as each level starts:
// from the last chest to the next, also past the period's last chest, which the next round counts on from.
TEST_F(GachaEarningTest, TheJourneyBarLeadsFromEachChestToTheNextRoundAfterRound) {
  std::vector<std::string> bars;
  for (int level = 0; level < 13; ++level) {  // Before the fixture's six pieces run out.
    // Read before the level is won, when `level` equals the number of levels won so far.
    const auto bar = GetJourneyGachaProgressionQry::Execute(level);
    bars.push_back(bar ? fmt::format("{}/{}", bar->Current, bar->Target) : "none");
    WinJourney(level);
    if (State::HasPendingGachaResults()) RewardPendingGachaResultsCmd::Execute();
  }
  // The target is the gap between chests: 3 up to level 3, 4 up to 7, 3 up to 10, and 3 again from
  // 10 to 13, where the next round's first chest lies.
  EXPECT_EQ(bars, (std::vector<std::string>{"0/3", "1/3", "2/3", "0/4", "1/4", "2/4", "3/4", "0/3", "1/3", "2/3", "0/3",
                                            "1/3", "2/3"}));
}

// Classic games one after another, as the end screen's bar sees them: its figures are taken as the game starts, the
// score gathered carries over while the chest that it earned waits, and only opening that chest starts it afresh.
TEST_F(GachaEarningTest, TheClassicScoreCarriesUntilTheEarnedChestIsOpened) {
  // Certain once the bar is full, never before.
  chests->classicGachaConfig->probabilities[0].probability = Curve::Through({{0, 0}, {0.99f, 0}, {1, 1}});
  // Resolves the providers that the end screen reads, so the figures come through them and not
  // straight from the queries.
  Container container;
  container.Register<JourneyDataProvider>().As<IJourneyDataProvider>();
  container.Register<PuzzleDataProvider>().As<IPuzzleDataProvider>();
  container.Register<PrecachedLevelData>().As<IPrecachedLevelData>();
  PuzzleGameInstaller::Install(container);
  const auto level = container.Resolve<IPrecachedLevelData>();
  const auto bar = container.Resolve<IPuzzleChestProgressionProvider>();
  const auto figures = [](const std::optional<Progression<int>>& progress) {
    return progress ? fmt::format("{}/{}", progress->Current, progress->Target) : "none";
  };
  // `gathered` and `pending` are read after the game and before the chest is opened. The rows
  // build on one another, so their order matters.
  struct Game {
    int score;
    bool opensTheChestAfter;
    int gathered;
    const char* pending;
    const char* barFrom;
    const char* barTo;
  } const games[] = {
      {400, false, 400, "none", "0/1000", "400/1000"},
      {99, false, 400, "none", "400/1000", "400/1000"},                      // Under the minimum: nothing added.
      {600, false, 1000, "wooden Classic 2 at 0", "400/1000", "1000/1000"},  // Exactly full: earned.
      // The waiting chest keeps the score; a second full bar draws a chest in its place.
      {300, true, 1300, "wooden Classic 2 at 0", "1000/1000", "1000/1000"},
      {250, false, 250, "none", "0/1000", "250/1000"},  // Opening it started the bar afresh.
  };
  GameStates::Get().SetGameMode(GameModes::Classic);
  for (const Game& game : games) {
    SCOPED_TRACE(fmt::format("a game of {} after {} gathered", game.score,
                             State::CumulativeScoreSinceLastClassicGachaReceived()));
    // Taken before the game ends, as the starting figure; taken later, the bar would have nothing
    // to move from.
    level->PuzzleChestClassicProgression = GetClassicGachaProgressionQry::Execute();
    FinishClassic(game.score);
    EXPECT_EQ(State::CumulativeScoreSinceLastClassicGachaReceived(), game.gathered);
    EXPECT_EQ(Pending(), game.pending);
    EXPECT_EQ(figures(bar->GetPrecachedPuzzleChestProgression(GameModes::Classic)), game.barFrom);
    // The shown sum stops at the target: with 1300 points gathered the bar still reads 1000/1000.
    EXPECT_EQ(figures(bar->GetPuzzleChestProgression(GameModes::Classic)), game.barTo);
    // Opened after the checks. It resets the gathered score, so the fifth game starts from 0 and
    // ends at 250.
    if (game.opensTheChestAfter) RewardPendingGachaResultsCmd::Execute();
  }
  // Two chests were drawn but the second replaced the first, and the count goes up only when one
  // is opened.
  EXPECT_EQ(State::TotalClassicGachaReceived(), 1u);
  container.Dispose();
}

}  // namespace
}  // namespace Kestrel
