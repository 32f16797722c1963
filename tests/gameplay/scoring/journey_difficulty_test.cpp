/*
 * Checks how a player's record on recent journey levels bends the difficulty of the next shapes.
 * Attempts and revives are kept in a JSON file as a four-slot history plus the level in play; from
 * these comes a moving average, which is compared with the attempts expected for the level. The
 * gap then scales two shares, terminators and perfect fits. Most tests write the file, restart the
 * app so that it is read afresh, and then look at the average, the file or the shares.
 */
#include "gameplay/classic/journey_difficulty.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "gameplay/classic/shape_selection.h"
#include "gameplay/core/game_states.h"
#include "gameplay/scoring/inv_hand_dda_state.h"
#include "meta/journey/core/journey_state.h"
#include "tests/driver/bot_games.h"
#include "tests/meta/journey/journey_fixture.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

// The result that stands for "no value", returned when there is too little to compute an average
// or an expectation from.
constexpr float kNone = InvHandDdaState::kNoValue;

// The statistics are read from their file at first use, so each case writes it and starts the app again.
struct JourneyDifficultyTest : Testing::AppTest {
  static Files::Path File() { return DataDirectory::Persistent() / "inv-hand-dda" / "dda-journey-stats.json"; }

  // The order matters: the file must be there before the restart, while mode, configuration and
  // level are set after it because they belong to the fresh state. The configuration is copied at
  // this point, so a test has to change config before calling this, not after.
  void StartWith(std::string_view stats) {
    Files::CreateFolder(File().parent_path());
    Files::Write(File(), stats);
    Restart();
    GameStates& states = GameStates::Get();
    states.SetGameMode(GameModes::Journey);
    states.InvHandDdaConfig = std::make_shared<InvHandDdaConfig>(config);
    JourneyState::SetCurrentLevelIndex(0);
  }
  // A full history of levels that each took `previous` attempts, and `current` on the level in play.
  static std::string Stats(int previous, int current, int currentIdx = 4) {
    // Doubled braces are fmt's way to write a literal one. An index of 4 means that the four slots
    // are all in use, so the next level to finish has to push one out.
    const std::string level = fmt::format(R"({{"attempts": {}}})", previous);
    return fmt::format(R"({{"currentIdx": {}, "currentLevelStats": {{"attempts": {}}}, "levelStats": [{}]}})",
                       currentIdx, current, Join(std::vector(4, level), ","));
  }
  // Reads the file, not the state in memory, so it also proves that the change was saved. A null
  // slot shows as -1.
  static std::vector<int> HistoryAttempts() {
    std::vector<int> attempts;
    const Json stats = Json::Parse(Files::ReadText(File()).value());
    for (const Json& stat : stats["levelStats"].Items())
      attempts.push_back(stat.IsNull() ? -1 : stat["attempts"].As<int>());
    return attempts;
  }

  // Four previous games match the four history slots in the files these tests write.
  InvHandDdaConfig config{.currentLevelWeight = 1, .numberOfPreviousGames = 4};
};

TEST_F(JourneyDifficultyTest, TheMovingAverageWeighsTheLevelInPlay) {
  // Attempts plus weighted revives are summed over the history and the level in play, then divided
  // by 4 + 1. The first case gives (2 + 1 + 3 + 2) / 5 = 1.6, the unused slot adding nothing. In
  // the second, revives count half: the last slot is 1 + 4 × 0.5 = 3 and the current level 1 + 3 ×
  // 0.5 = 2.5, so (1 + 1 + 1 + 3 + 2.5) / 5 = 1.7.
  const struct {
    std::string stats;
    float reviveWeight, average;
  } cases[] = {
      {R"({"currentIdx": 3, "currentLevelStats": {"attempts": 2},
           "levelStats": [{"attempts": 2}, {"attempts": 1}, {"attempts": 3}, {}]})",
       0, 1.6f},
      {R"({"currentIdx": 4, "currentLevelStats": {"attempts": 1, "revives": 3},
           "levelStats": [{"attempts": 1}, {"attempts": 1}, {"attempts": 1}, {"attempts": 1, "revives": 4}]})",
       0.5f, 1.7f},
      // Too short a history, a missing slot, and no level in play give nothing.
      {R"({"currentIdx": 2, "currentLevelStats": {"attempts": 2},
           "levelStats": [{"attempts": 2}, {"attempts": 1}, {}, {}]})",
       0, kNone},
      {R"({"currentIdx": 4, "currentLevelStats": {"attempts": 2},
           "levelStats": [{"attempts": 2}, null, {"attempts": 1}, {"attempts": 1}]})",
       0, kNone},
      {R"({"currentIdx": 4, "currentLevelStats": null,
           "levelStats": [{"attempts": 2}, {"attempts": 1}, {"attempts": 1}, {"attempts": 1}]})",
       0, kNone},
  };
  for (const auto& c : cases) {
    // Set before StartWith, which copies the configuration.
    config.reviveWeight = c.reviveWeight;
    StartWith(c.stats);
    EXPECT_FLOAT_EQ(InvHandDdaState::GetPlayerMovingAvg(false), c.average) << c.stats;
  }
  // Removing the configuration must give no value even though statistics are loaded.
  GameStates::Get().InvHandDdaConfig = nullptr;
  EXPECT_EQ(InvHandDdaState::GetPlayerMovingAvg(false), kNone);
}

TEST_F(JourneyDifficultyTest, CompletedLevelsSlideThroughTheHistory) {
  // One slot is free, so the finished level with 4 attempts simply fills it, and no level is in
  // play afterwards.
  StartWith(R"({"currentIdx": 3, "currentLevelStats": {"attempts": 4},
                "levelStats": [{"attempts": 1}, {"attempts": 2}, {"attempts": 3}, {}]})");
  InvHandDdaState::HandleLevelCompleted();
  EXPECT_EQ(InvHandDdaState::GetCurrentLevelStats(), nullptr);
  EXPECT_THAT(HistoryAttempts(), testing::ElementsAre(1, 2, 3, 4));

  // Here the history is full: the oldest entry drops out, the 5 goes in at the end, and the index
  // stays at 4 instead of running past the slots.
  StartWith(Stats(1, 5));
  InvHandDdaState::HandleLevelCompleted();
  EXPECT_THAT(HistoryAttempts(), testing::ElementsAre(1, 1, 1, 5));
  EXPECT_EQ(Json::Parse(Files::ReadText(File()).value())["currentIdx"], Json(4));
}

// A won level joins the history only when the journey moves on, after the win's end screen. A game ended in between
// leaves the level that was won in play, and the next level must count its attempts apart.
using JourneyDifficultyAfterAKillTest = Testing::JourneyTest;

TEST_F(JourneyDifficultyAfterAKillTest, TheNextLevelFinishesTheStatsOfTheLevelWonBeforeIt) {
  // A running journey is needed for attempts to be counted at all. The statistics file then has to
  // be written before the first call that uses it, as it is loaded only once.
  PlayJourney(Levels(3));
  Write("inv-hand-dda/dda-journey-stats.json",
        R"({"currentIdx": 0, "currentLevelStats": {"journeyId": 1, "levelIdx": 0, "attempts": 3},
            "levelStats": [{}, {}, {}, {}]})");
  GameStates::Get().SetGameMode(GameModes::Journey);
  JourneyState::SetCurrentLevelIndex(1);  // As the win saved it.

  // The stored level index 0 differs from the current 1, so this one call does two things: it
  // moves level 0 with its 3 attempts into the first slot, and it starts level 1 at a single
  // attempt.
  InvHandDdaState::UpsertCurrentJourneyAttempts(false);
  const InvHandDdaLevelStat* current = InvHandDdaState::GetCurrentLevelStats();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->levelIdx, 1);
  EXPECT_EQ(current->attempts, 1);
  const Json stats = Json::Parse(Read("inv-hand-dda/dda-journey-stats.json"));
  EXPECT_EQ(stats["currentIdx"], 1);
  EXPECT_EQ(stats["levelStats"][0]["levelIdx"], 0);
  EXPECT_EQ(stats["levelStats"][0]["attempts"], 3);

  // Another attempt at the same level is no level left behind.
  InvHandDdaState::UpsertCurrentJourneyAttempts(false);
  // Now the indices agree, so only the counter rises and the history index stays at 1.
  EXPECT_EQ(InvHandDdaState::GetCurrentLevelStats()->attempts, 2);
  EXPECT_EQ(Json::Parse(Read("inv-hand-dda/dda-journey-stats.json"))["currentIdx"], 1);
}

TEST_F(JourneyDifficultyTest, NothingIsCountedOutsideAJourneyEvent) {
  // Starts with no file, so that finding none at the end shows that neither call created one.
  Files::Delete(File());
  Restart();
  InvHandDdaState::UpsertCurrentJourneyAttempts(false);
  InvHandDdaState::UpsertJourneyRevives();
  EXPECT_FALSE(Files::Exists(File()));
  EXPECT_EQ(InvHandDdaState::GetCurrentLevelStats(), nullptr);
}

TEST_F(JourneyDifficultyTest, ADamagedFileIsSetAsideAndANewRecordBegins) {
  // One text is cut short; the other two parse, but their index lies outside 0 to 4. An index of 4
  // is still valid and means a full history.
  for (const std::string damaged : {R"({"currentIdx": )", R"({"currentIdx": 5, "levelStats": [{}, {}, {}, {}]})",
                                    R"({"currentIdx": -1, "levelStats": [{}, {}, {}, {}]})"}) {
    StartWith(damaged);
    // Asking for the average is what makes the file load, and so what sets it aside; the checks on
    // the files have to follow it.
    EXPECT_EQ(InvHandDdaState::GetPlayerMovingAvg(false), kNone);
    // The damaged text is kept unchanged under the new name. The loop uses the same path three
    // times, so a later file also has to replace an earlier one that was set aside.
    EXPECT_EQ(Files::ReadText(File().string() + ".corrupt"), damaged);
    EXPECT_FALSE(Files::Exists(File()));
  }
}

TEST_F(JourneyDifficultyTest, ExpectedAttemptsComeFromTheSchemaElseTheFallback) {
  using Schema = std::vector<ExpectedAttemptsDataModel>;
  // Both ends of a range count, so level 9 still gets 2.5. The second range has no upper end and
  // serves level 500 as well.
  const Schema schema{{.MinLevel = 0, .MaxLevel = 9, .Value = 2.5f}, {.MinLevel = 10, .Value = 3}};
  // A schema that is present rules alone: if it is empty or has no range for the level, the
  // fallback is not consulted. Without a schema, the fallback is indexed by level, and levels past
  // its end take the last entry, so level 7 of three entries gives 2.5.
  const struct {
    std::optional<Schema> schema;
    std::optional<std::vector<float>> fallback;
    int level;
    float expected;
  } cases[] = {
      {schema, {}, 9, 2.5f},
      {schema, {}, 500, 3},
      {Schema{{.MinLevel = 2, .MaxLevel = 3, .Value = 1}}, std::vector{5.0f}, 1, kNone},
      {Schema{}, std::vector{1.5f, 2.0f}, 0, kNone},
      {{}, std::vector{1.5f, 2.0f, 2.5f}, 7, 2.5f},
      {{}, std::vector{1.5f, 2.0f, 2.5f}, 1, 2},
      {{}, std::vector<float>{}, 0, kNone},
      {{}, {}, 0, kNone},
  };
  for (const auto& c : cases) {
    // Both setters run for every case, also with nothing to set, because an absent value has to
    // wipe what the previous case left.
    InvHandDdaState::SetCurrentJourneyExpectedAttempts(c.schema);
    InvHandDdaState::SetCurrentJourneyExpectedAttempts(c.fallback);
    EXPECT_EQ(InvHandDdaState::GetExpectedAttemptAtLevelIdx(c.level), c.expected) << c.level;
  }
}

TEST_F(JourneyDifficultyTest, APlayerAheadOfTheLevelMeetsMoreTerminatorsAndFewerPerfectFits) {
  // An average of 3 against 2 expected is half as much again: terminators are halved to 0.4 × 0.5
  // = 0.2 and perfect fits grow to 0.4 × 1.5 = 0.6. An average of 1 against 2 gives the mirror
  // image. With 4 against 1 the perfect fit runs into its limit of 2, hence 0.8.
  const struct {
    int attempts;       // On every level so far, which is their average.
    float expected;     // Of the level in play.
    float minimum;      // Of the terminator multiplier.
    float terminators;  // The share of terminators and of perfect fits, from 0.4 each.
    float perfectFits;
  } cases[] = {
      {3, 2, 0.5f, 0.2f, 0.6f},
      {1, 2, 0.5f, 0.6f, 0.2f},
      {2, 2, 0.5f, 0.4f, 0.4f},
      // A multiplier of 0 would end terminators: it is refused, and the perfect fit takes its maximum.
      {4, 1, 0, 0.4f, 0.8f},
      // Without expected attempts nothing changes.
      {3, 0, 0.5f, 0.4f, 0.4f},
      {3, kNone, 0.5f, 0.4f, 0.4f},
  };
  config.modifierForHarderTerminator = config.modifierForEasierTerminator = 1;
  config.modifierForAbsoluteDeltaAdjustment = config.modifierForHarderPerfectFit = 1;
  config.modifierForEasierPerfectFit = 1;
  config.minPerfectFitMultiplier = 0.5f;
  config.maxTerminatorMultiplier = config.maxPerfectFitMultiplier = 2;
  for (const auto& c : cases) {
    config.minTerminatorMultiplier = c.minimum;
    // With the same attempts in the history and on the level in play, the weighted average is that
    // number itself: (4 × 3 + 3) / 5 = 3.
    StartWith(Stats(c.attempts, c.attempts));
    InvHandDdaState::SetCurrentJourneyExpectedAttempts(std::vector{c.expected});
    GameStates& states = GameStates::Get();
    // The multipliers are applied to these shares in place, so they have to be put back to 0.4
    // before each case.
    states.TerminatorCurveVal = states.PerfectFitCurveVal = 0.4f;
    // Has to come first: it makes the comparison that the perfect fit step then works from.
    GetShapesBasedOnScoresQry::CalculateDdaOverrides();
    HandleAndSetDdaPerfectFitMultiplierCmd::Execute();
    EXPECT_FLOAT_EQ(states.TerminatorCurveVal, c.terminators) << c.attempts << " against " << c.expected;
    EXPECT_FLOAT_EQ(states.PerfectFitCurveVal, c.perfectFits) << c.attempts << " against " << c.expected;
  }
}

TEST_F(JourneyDifficultyTest, OnlyAJourneyBankIsAdjusted) {
  config.modifierForEasierTerminator = config.modifierForAbsoluteDeltaAdjustment = 1;
  config.minTerminatorMultiplier = 0.5f;
  config.maxTerminatorMultiplier = 2;
  StartWith(Stats(3, 3));
  InvHandDdaState::SetCurrentJourneyExpectedAttempts(std::vector{2.0f});
  const Testing::BotGames games;
  games.Deal(0, 30);
  // 3 attempts against 2 expected give 0.5, reached here through a real deal of shapes and not by
  // calling the calculation directly.
  EXPECT_FLOAT_EQ(GameStates::Get().TerminatorDdaMultiplierRuntime, 0.5f);

  GameStates::Get().SetGameMode(GameModes::Classic);
  games.Deal(0, 30);
  // The multiplier must fall to 0, meaning none, and not keep the 0.5 from the journey deal.
  EXPECT_EQ(GameStates::Get().TerminatorDdaMultiplierRuntime, 0);
}

TEST_F(JourneyDifficultyTest, WithoutAHistoryThePerfectFitFollowsTheLastComparison) {
  config.modifierForHarderPerfectFit = config.modifierForAbsoluteDeltaAdjustment = 1;
  config.maxPerfectFitMultiplier = 2;
  // An empty history and no level in play, so there is no average to compare.
  StartWith(R"({"currentIdx": 0, "levelStats": [{}, {}, {}, {}]})");
  InvHandDdaState::SetCurrentJourneyExpectedAttempts(std::vector{2.0f});
  GameStates& states = GameStates::Get();
  // Planted as if left by an earlier comparison. The calculation has nothing new to offer and must
  // leave both this and the terminator share alone, while the perfect fit still uses it: 0.4 × (1
  // − 0.5) = 0.2.
  states.DdaDelta = -0.5f;
  states.DdaDeltaAbs = 1;
  states.TerminatorCurveVal = states.PerfectFitCurveVal = 0.4f;
  GetShapesBasedOnScoresQry::CalculateDdaOverrides();
  HandleAndSetDdaPerfectFitMultiplierCmd::Execute();
  EXPECT_FLOAT_EQ(states.TerminatorCurveVal, 0.4f);
  EXPECT_FLOAT_EQ(states.DdaDelta, -0.5f);
  EXPECT_FLOAT_EQ(states.PerfectFitCurveVal, 0.2f);
}

}  // namespace
}  // namespace Kestrel
