// The hints' configuration, counters and building blocks, each on its own.
#include "gameplay/core/game_events.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "gameplay/powerups/hints/hint_manager.h"
#include "kit/core/remote_config.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::PowerupsHints;

using HintRules = AppTest;

// Five shapes of the remote text are read: no record, a record with only the switch, a full one,
// an array where an object belongs, and a string where a bool belongs. Members that are left out
// read as zero, so the second case is enabled with thresholds of 0. The last two cases give the
// same disabled, zeroed config as no record at all.
TEST_F(HintRules, TheRemoteRecordMapsMemberByMemberAndAnythingElseTurnsTheFeatureOff) {
  struct Case {
    std::string_view remote;
    bool enabled;
    int progress;
    float idle;
    float duration;
    int cooldown, threshold, games;
  };
  const Case cases[] = {
      {R"({})", false, 0, 0, 0, 0, 0, 0},
      {R"({"powerups_config":{"hint_feature":{"enabled":true}}})", true, 0, 0, 0, 0, 0, 0},
      {R"({"powerups_config":{"hint_feature":{"enabled":true,"activation_inactivity":4.5,"activation_progress":30,
          "shapes_placed_cooldown":3,"hint_duration":5,"suppression_threshold":2,"suppression_game_amount":1}}})",
       true, 30, 4.5f, 5, 3, 2, 1},
      {R"({"powerups_config":{"hint_feature":[1,2]}})", false, 0, 0, 0, 0, 0, 0},
      {R"({"powerups_config":{"hint_feature":{"enabled":"yes"}}})", false, 0, 0, 0, 0, 0, 0},
  };
  // An absent record is no fault. Only the array and the "yes" count, one each, so the number has
  // to follow the table when an unreadable case is added.
  expectedFaults = 2;  // The remote configuration reports each value that does not read as the record.
  for (const Case& given : cases) {
    SCOPED_TRACE(given.remote);
    // Its only layer: the shipped values hold a record.
    const auto remote = std::make_shared<Corvane::RemoteConfig>();
    remote->DefaultValuesProvider = Corvane::StringDefaultValuesProvider(std::string(given.remote));
    const PowerupHintManagerConfig config = GSPowerupHintConfigProvider(remote).Get();
    EXPECT_EQ(config.isEnabled, given.enabled);
    EXPECT_EQ(config.trigger.progressionThresholdPercentage, given.progress);
    EXPECT_EQ(config.trigger.inactivityThresholdSeconds, given.idle);
    EXPECT_EQ(config.hint.hintDurationSeconds, given.duration);
    EXPECT_EQ(config.cooldown.shapesCooldown, given.cooldown);
    EXPECT_EQ(config.supression.supressionThreshold, given.threshold);
    EXPECT_EQ(config.supression.supressedGamesAmount, given.games);
  }
}

// The provider takes the shared record before the first load and still sees the loaded counters,
// so loading has to fill that record in place. A load that swapped in another record would leave
// the provider reading the old one.
TEST_F(HintRules, CountersHaveOneRecordThatLoadingFillsAndEveryStoreAsksForASave) {
  int saves = 0;
  GameEvents::Get().TriggerSaveGame.Subscribe(GameEvents::Get(), [&] { ++saves; });
  SuppressionStateProvider provider(PowerupHintsState::Instance().PowerupHints);

  PowerupHintsState::Load(nullptr);
  EXPECT_EQ(provider.GetSuppressedGames(), 0);
  const PowerupHintsPersistenceDataModel saved{2, 1};
  PowerupHintsState::Load(&saved);
  EXPECT_EQ(provider.GetSuppressedGames(), 2);
  EXPECT_EQ(provider.GetFailedAttempts(), 1);
  // Loading null keeps the counters as they are: the 2 loaded just before survives. The zero after
  // the first null load is merely the starting value.
  PowerupHintsState::Load(nullptr);
  EXPECT_EQ(provider.GetSuppressedGames(), 2);

  // The loaded record already holds one failed attempt, so this store changes nothing and still
  // asks for a save. The total of 2 also shows that loading asks for none.
  provider.SetFailedAttempts(1);
  provider.SetSuppressedGames(0);
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(ToJsonText(*PowerupHintsState::Instance().PowerupHints), R"({"hintGamesSupressed":0,"failedAttempts":1})");
}

// Threshold 2, one game: the second unused hint suppresses the rest of its game and the next; a used one between
// does not reset the count.
TEST_F(HintRules, SuppressionCountsUnusedHintsAndPausesTheFollowingGames) {
  // The provider lives through all four games while each game builds its own Suppression, so
  // whatever carries over from one game to the next has to be in these two counters.
  auto provider = std::make_shared<SuppressionStateProvider>(std::make_shared<PowerupHintsPersistenceDataModel>());
  const SupressionConfig config{2, 1};
  struct Game {
    int unusedHints;
    bool suppressedAtStart, suppressedAtEnd;
    int gamesLeft, failedAttempts;
  };
  // With a threshold of 2, the first game leaves 1 failed attempt. The second brings it to 2,
  // which suppresses at once, sets the attempts back to 0 and stores 1 game. The third starts
  // suppressed, uses up that game and ignores its own unused hint, so the fourth starts free with
  // both counters at 0.
  const Game games[] = {
      {1, false, false, 0, 1},
      {1, false, true, 1, 0},  // The second unused hint of the run.
      {1, true, true, 0, 0},   // Ignored: already suppressed.
      {0, false, false, 0, 0},
  };
  for (const Game& game : games) {
    SCOPED_TRACE(&game - games);
    Suppression suppression(config, provider);
    suppression.OnSessionStarted();
    EXPECT_EQ(suppression.IsSuppressed(), game.suppressedAtStart);
    for (int hint = 0; hint < game.unusedHints; ++hint) suppression.OnFailedAttempt();
    EXPECT_EQ(suppression.IsSuppressed(), game.suppressedAtEnd);
    EXPECT_EQ(provider->GetSuppressedGames(), game.gamesLeft);
    EXPECT_EQ(provider->GetFailedAttempts(), game.failedAttempts);
  }
  EXPECT_TRUE(Logged("[Hints] [Suppression] Session Started - Is Suppressed: True Suppressed games left: 1"));
  EXPECT_TRUE(Logged("[Hints] [Suppression] Failed Attempt - Ignore - Already Suppressed"));
}

// Supplies progress as a fraction, 0.5 for half, so that the condition can be checked without a
// running level.
struct FixedProgress : IGoalsProgressionProvider {
  explicit FixedProgress(float value) : value(value) {}
  float Get() override { return value; }
  float value;
};

TEST_F(HintRules, ConditionsCombineAndCompareProgressInPercent) {
  // With nothing to check, a conjunction is met and a disjunction is not.
  EXPECT_TRUE(ConjunctionCondition({})->IsMet());
  EXPECT_FALSE(DisjunctionCondition({})->IsMet());

  int asked = 0;
  // The counter is held by reference and shared by both conditions, so it tells how many of them
  // were evaluated, not just what the combination returned.
  struct Counted : ICondition {
    Counted(bool met, int& asked) : met(met), asked(asked) {}
    bool IsMet() override { return ++asked, met; }
    bool met;
    int& asked;
  };
  Conditions all;
  // The unmet condition has to come first: the conjunction stops there and the count stays at 1.
  // In the other order both would be asked.
  all.push_back(std::make_unique<Counted>(false, asked));
  all.push_back(std::make_unique<Counted>(true, asked));
  EXPECT_FALSE(ConjunctionCondition(std::move(all))->IsMet());
  EXPECT_EQ(asked, 1);

  struct Case {
    float progress;
    int threshold;
    bool met;
  };
  // Progress is compared as a percentage and equality is enough: 0.5 gives 50 and meets 50, while
  // 0.49 does not. A progress of -1 behaves like zero, meeting 0 but not 1. Progress is not cut at
  // 100 either, since 1.5 meets 120.
  for (const Case given :
       {Case{0.5f, 50, true}, Case{0.49f, 50, false}, Case{-1, 0, true}, Case{-1, 1, false}, Case{1.5f, 120, true}}) {
    SCOPED_TRACE(given.progress);
    EXPECT_EQ(
        LevelObjectiveProgressionCondition(std::make_unique<FixedProgress>(given.progress), given.threshold)->IsMet(),
        given.met);
  }
  EXPECT_TRUE(Logged("[Hints] [LevelObjectiveProgressionCondition] Current: 50 ; Expected: 50"));
}

TEST_F(HintRules, TheContextFollowsTheReviveOfferAndNeverLeavesGameOver) {
  PowerupContextHandler context;
  context.Start();
  GameEvents& events = GameEvents::Get();
  events.ReviveConfirmationPending.Raise();
  EXPECT_EQ(context.State, GameState::OnRevive);
  events.Revived.Raise();
  EXPECT_EQ(context.State, GameState::Running);
  // The game ends while a second offer is pending. The refusal that arrives afterwards must not
  // bring the context back from game over.
  events.ReviveConfirmationPending.Raise();
  events.GameFinished.Raise(GameModes::Journey, {});
  events.DidNotRevive.Raise();
  EXPECT_TRUE(context.IsGameFinished());
}

TEST_F(HintRules, TheCooldownCountsDownToZeroAndTheIdleTriggerFiresOncePerQuietStretch) {
  ShapeCooldown cooldown(3);
  cooldown.Reset();
  // From 3 the ticks give 2, 1 and 0, and a further tick stays at 0 instead of going negative.
  for (int expected : {2, 1, 0, 0}) {
    cooldown.Tick();
    EXPECT_EQ(cooldown.CurrentCooldown(), expected);
  }

  PowerupContextHandler context;
  auto ticker = std::make_shared<EventManagerTicker>();
  PlayerIdleTrigger idle(2, std::make_unique<Timer>(ticker), std::make_unique<ShapePlacedClickListener>(), context);
  int fired = 0;
  idle.OnTrigger.Subscribe(idle, [&] { ++fired; });
  // The limit is 2 seconds: 1.9 is still short of it and 2.1 is past it. The next 5 seconds would
  // hold two more such periods, but no shape is placed in them, so the trigger stays at one
  // firing.
  RunSeconds(1.9);
  EXPECT_FALSE(context.IsPlayerIdle);
  EXPECT_EQ(fired, 0);
  RunSeconds(0.2);
  EXPECT_TRUE(context.IsPlayerIdle);
  RunSeconds(5);
  EXPECT_EQ(fired, 1);
}

TEST_F(HintRules, TheSelectorSuggestsTheUnlockedPowerupOwnedMostAndDrawsTies) {
  auto record = std::make_shared<PowerupsProgressionDataModel>();
  // Replaces the whole entry if the id is already there. The selector was built on the same
  // record, so it sees each change at its next call.
  const auto own = [&](std::string id, bool unlocked, int amount) {
    record->powerupsSaveData.insert_or_assign(
        id, std::make_shared<PowerupSaveDataModel>(PowerupSaveDataModel{id, unlocked, true, amount, 0}));
  };
  Random random(7);
  PowerupHintSelector selector(random, std::make_shared<MockPowerupsStateProvider>(record));
  const auto any = [](const std::string&) { return true; };
  EXPECT_EQ(selector.GetSelectedId(any), std::nullopt);
  own("a", true, 3);
  own("b", true, 5);
  // The locked one has the largest stock, 9, and is still passed over for the 5 of "b".
  own("c", false, 9);
  EXPECT_EQ(selector.GetSelectedId(any), "b");
  own("a", true, 5);
  int a = 0;
  // Both now own 5, so about half of the draws should give "a". The standard deviation over 1000
  // even draws is about 16, which makes the margin of 80 some five deviations wide, and the fixed
  // seed keeps the draws repeatable.
  for (int draw = 0; draw < 1000; ++draw) a += selector.GetSelectedId(any) == "a";
  EXPECT_NEAR(a, 500, 80);
}

}  // namespace
}  // namespace Testing
