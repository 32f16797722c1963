/*
 * Drives the presenter that carries the blocks collected in a game to the in-game counter and, as
 * the game ends, to the player's score, the accumulated tile count and the analytics report. The
 * fixture registers fakes in a scene's container, so a test steers the presenter through them and
 * GameStates, raises GameEvents, and reads the results back from the same shared objects.
 * LeaderboardCollectedTiles is the game's own count; the calculator holds a mirror of it and the
 * points still to fly.
 */
#include "meta/leagues/views/gameplay_live_ops_presenter.h"

#include "engine/di/lifetime_scope.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "tests/meta/leagues/league_fakes.h"
#include "tests/support/app_test.h"

namespace Kestrel::LeaderboardsModule {
namespace {

using Corvane::GameEndReason;
using namespace Fakes;
using Manager = FakeLeagueManager;
using Progress = FakeLeagueState;

// Tests write toAnimate and collected directly, since TryAddScoreToAnimate does nothing here: the
// presenter can mirror or reset the numbers through this fake, but not add to them.
struct Calculator final : ILeaderboardGameScoreCalculator {
  bool HasScoreToAnimate() const override { return toAnimate > 0; }
  int ScoreToAnimate() const override { return toAnimate; }
  int ScoreCollectedInGameplay() const override { return collected; }
  void TryAddScoreToAnimate(const std::string&, int) override {}
  void ResetScoreToAnimate() override { toAnimate = 0; }
  void SetScoreCollectedInGameplay(int tiles) override { collected = tiles; }
  int toAnimate = 0, collected = 0;
};

struct Unlock final : IUnlockConditionEvaluator {
  bool IsUnlocked(const BaseLiveOpsEventData&) override { return unlocked; }
  int GetProgress(const BaseLiveOpsEventData&) override { return 0; }
  bool unlocked = true;
};

struct Analytics final : ILeaguesAnalytics {
  void LogEventStart(int, std::string) override {}
  void LogEventEnd(const ActiveLeagueData&, int) override {}
  void LogUserProgress(GameModes mode, int score, int points) override { progress.emplace_back(mode, score, points); }
  // Reports in the order they came, as mode, score and points. Not to be confused with the
  // fixture's progress, which is the league's state.
  std::vector<std::tuple<GameModes, int, int>> progress;
};

// Records calls instead of animating. hidden stays true once set, and an empty shown means that
// Initialize was not called.
struct Counter final : IGameplayLiveOpsWidgetView {
  void Hide() override { hidden = true; }
  void Initialize(const GameplayLiveOpsWidgetViewInitializationArgs& args) override { shown = args; }
  void AddScore(int score, std::optional<Vec2> position) override { batches.emplace_back(score, position); }
  void SetScore(int) override {}
  bool hidden = false;
  std::optional<GameplayLiveOpsWidgetViewInitializationArgs> shown;
  std::vector<std::pair<int, std::optional<Vec2>>> batches;
};

struct GameplayLiveOpsPresenterTest : Testing::AppTest {
  // The members below have their initial values before this body runs, so configure can register
  // them. Test and container then share the same instances.
  GameplayLiveOpsPresenterTest() {
    LoadScene([this](Node& root) {
      root.Add<LifetimeScope>().configure = [this](Container& builder) {
        builder.RegisterInstance(unlock).As<IUnlockConditionEvaluator>();
        builder.RegisterInstance(calculator).As<ILeaderboardGameScoreCalculator>();
        builder.RegisterInstance(player).As<ILeaguesPlayerDataSaveManager>();
        builder.RegisterInstance(manager).As<ILeagueManager>();
        builder.RegisterInstance(progress).As<ILeagueStateProvider>();
        builder.RegisterInstance(analytics).As<ILeaguesAnalytics>();
        builder.RegisterInstance(accumulation).As<ISavedValue<LeaguesAccumulationData>>();
        builder.Register<GameplayLiveOpsPresenter>(Lifetime::Scoped).As<IGameplayLiveOpsPresenter>();
      };
    });
    presenter = LifetimeScope::Current().Resolve<GameplayLiveOpsPresenter>();
  }
  void End(GameModes mode, GameEndReason reason) { GameEvents::Get().GameFinished.Raise(mode, reason); }
  int Banked() const { return accumulation->value->TilesAccumulatedSinceLastAnimation; }

  std::shared_ptr<Unlock> unlock = std::make_shared<Unlock>();
  std::shared_ptr<Calculator> calculator = std::make_shared<Calculator>();
  // Declared before player, which is built on it, because members are made in this order.
  // Replacing saved->value resets the player's record without a new manager.
  std::shared_ptr<HeldValue<LeaguePlayerData>> saved = std::make_shared<HeldValue<LeaguePlayerData>>();
  std::shared_ptr<LeaguesPlayerDataSaveManager> player = std::make_shared<LeaguesPlayerDataSaveManager>(saved);
  std::shared_ptr<Manager> manager = std::make_shared<Manager>();
  std::shared_ptr<Progress> progress = std::make_shared<Progress>();
  std::shared_ptr<Analytics> analytics = std::make_shared<Analytics>();
  std::shared_ptr<HeldValue<LeaguesAccumulationData>> accumulation =
      std::make_shared<HeldValue<LeaguesAccumulationData>>();
  std::shared_ptr<GameplayLiveOpsPresenter> presenter;
  Counter counter;
};

TEST_F(GameplayLiveOpsPresenterTest, ClearedBlocksFlyToTheCounterOnceEachAndOnlyInAnOpenLeague) {
  // Set before the view is attached, because the counter is given the restored count at that
  // moment.
  GameStates::Get().LeaderboardCollectedTiles = 5;
  presenter->SetWidgetView(counter);
  ASSERT_TRUE(counter.shown);
  EXPECT_EQ(counter.shown->Color, "Green");
  EXPECT_EQ(counter.shown->CurrentScore, 5) << "a restored game shows its count";

  calculator->toAnimate = 3;
  GameEvents::Get().PostGridEval.Raise(nullptr);
  EXPECT_EQ(counter.batches.size(), 1u);
  EXPECT_EQ(counter.batches[0].first, 3);
  EXPECT_FALSE(counter.batches[0].second) << "no placed shape: from the middle";
  // Still 5, not 8: the mirror copies the count in GameStates, which has not changed, and takes
  // nothing from toAnimate.
  EXPECT_EQ(calculator->collected, 5) << "the count is mirrored for the end of the game";
  GameEvents::Get().PostGridEval.Raise(nullptr);
  EXPECT_EQ(counter.batches.size(), 1u) << "shown points are not shown again";

  // The counter was attached while the league was open, so the lock has to be asked again when
  // points come in.
  unlock->unlocked = false;
  calculator->toAnimate = 2;
  presenter->TryAddScore(Vec2(1, 2));
  EXPECT_EQ(counter.batches.size(), 1u) << "a locked league flies nothing";
}

TEST_F(GameplayLiveOpsPresenterTest, WithoutALeagueInProgressTheCounterHidesAndNothingFlies) {
  // Must be off before SetWidgetView, which is where the counter is told to hide.
  progress->inProgress = false;
  presenter->SetWidgetView(counter);
  EXPECT_TRUE(counter.hidden);
  calculator->toAnimate = 4;
  presenter->TryAddScore(std::nullopt);
  EXPECT_TRUE(counter.batches.empty());
}

// The end screen's climb shows the mirrored count and the points still to show: points that no counter of this game
// can fly are in the first, so they leave the second.
TEST_F(GameplayLiveOpsPresenterTest, PointsThatCannotFlyAreCountedOnceInTheClimbsTotal) {
  // Raises the game's count and the points to show together, so a block that stayed in both would
  // be counted twice in the sum checked below.
  const auto count = [&](int points) {
    GameStates::Get().LeaderboardCollectedTiles += points;
    calculator->toAnimate += points;
  };
  progress->inProgress = false;
  presenter->SetWidgetView(counter);
  progress->inProgress = true;  // Started from the developer menu during the game.
  count(4);
  // The counter was hidden when it was attached, so it takes no part. The 4 points are mirrored
  // into collected and toAnimate drops to 0; without that drop the sum would be 8.
  GameEvents::Get().PostGridEval.Raise(nullptr);
  EXPECT_TRUE(counter.batches.empty());
  EXPECT_EQ(calculator->collected + calculator->toAnimate, 4);

  count(3);  // Collected as the game ends, before any evaluation.
  // No evaluation has mirrored the last 3, so the end itself must do it: the sum is 4 + 3 = 7, and
  // the score banks the same 7.
  End(GameModes::Classic, GameEndReason::Lose);
  EXPECT_EQ(calculator->collected + calculator->toAnimate, 7);
  EXPECT_EQ(player->Score(), 7);
}

TEST_F(GameplayLiveOpsPresenterTest, HowTheGameEndsDecidesWhetherItsBlocksAreBankedKeptOrLost) {
  // banked is what the score and the accumulation gain from 12 tiles; left is what stays in
  // GameStates. A lost Journey game banks nothing and keeps its 12, an abandoned or discontinued
  // one loses them, and without a league in progress even a win banks nothing.
  struct Case {
    GameModes mode;
    GameEndReason reason;
    bool inProgress;
    int banked, left;
  };
  for (const auto [mode, reason, inProgress, banked, left] :
       {Case{GameModes::Journey, GameEndReason::Win, true, 12, 0},
        {GameModes::Classic, GameEndReason::Lose, true, 12, 0},
        {GameModes::Journey, GameEndReason::Lose, true, 0, 12},
        {GameModes::Classic, GameEndReason::Abandon, true, 0, 0},
        {GameModes::Journey, GameEndReason::Discontinue, true, 0, 0},
        {GameModes::Classic, GameEndReason::Win, false, 0, 0}}) {
    const std::string name = fmt::format("{} {}", EnumName(mode), static_cast<int>(reason));
    // The old presenter goes before its successor is made, or both would be listening when the
    // game ends.
    presenter->Dispose();  // One game each.
    presenter = std::make_shared<GameplayLiveOpsPresenter>(LifetimeScope::Current());
    *accumulation = {};
    analytics->progress.clear();
    saved->value = LeaguePlayerData();
    progress->inProgress = inProgress;
    GameStates::Get().LeaderboardCollectedTiles = 12;
    End(mode, reason);
    EXPECT_EQ(player->Score(), banked) << name;
    EXPECT_EQ(Banked(), banked) << name;
    EXPECT_EQ(accumulation->saves, banked ? 1 : 0) << name;
    EXPECT_EQ(GameStates::Get().LeaderboardCollectedTiles, left) << name;
    if (banked) EXPECT_EQ(analytics->progress, (std::vector{std::tuple{mode, 12, 12}})) << name;
  }
}

// The developer's forced ends stand for a win and a loss of the current mode, and end the game once.
TEST_F(GameplayLiveOpsPresenterTest, TheForcedEndsBankAsAWinOrALossOfTheCurrentMode) {
  for (const auto [mode, fail, banked] :
       {std::tuple{GameModes::Classic, true, 12}, {GameModes::Journey, true, 0}, {GameModes::Journey, false, 12}}) {
    const std::string name = fmt::format("{} {}", EnumName(mode), fail ? "fail" : "success");
    presenter->Dispose();
    presenter = std::make_shared<GameplayLiveOpsPresenter>(LifetimeScope::Current());
    *accumulation = {};
    saved->value = LeaguePlayerData();
    // The forced events carry no mode, so it has to be in GameStates before they are raised.
    GameStates::Get().SetGameMode(mode);
    GameStates::Get().LeaderboardCollectedTiles = 12;
    Event<>& forced = fail ? GameEvents::Get().ForceGameFail : GameEvents::Get().ForceGameSuccess;
    forced.Raise();
    // If the end were taken twice, a banking row would show 24 and two saves.
    forced.Raise();
    EXPECT_EQ(player->Score(), banked) << name;
    EXPECT_EQ(accumulation->saves, banked ? 1 : 0) << name;
  }
}

TEST_F(GameplayLiveOpsPresenterTest, AGameBanksOnceAsItEndsBeforeDecliningTheReviveClearsItsSave) {
  GameStates::Get().SetGameMode(GameModes::Classic);
  GameStates::Get().LeaderboardCollectedTiles = 7;
  // No banked score is negative here, so -1 at the end would mean that the handler did not run.
  int bankedAtClear = -1;
  GameEvents::Get().DidNotRevive.Subscribe(*presenter, [&] { bankedAtClear = player->Score(); });
  GameEvents::Get().GameEnding.Raise(GameEndReason::Lose);
  GameEvents::Get().DidNotRevive.Raise();
  GameStates::Get().LeaderboardCollectedTiles = 7;  // Whatever raises it later is not this game's.
  // The game was banked at GameEnding, so this second end adds nothing although the count is back
  // at 7; banking again would give 14.
  End(GameModes::Classic, GameEndReason::Lose);
  EXPECT_EQ(bankedAtClear, 7);
  EXPECT_EQ(player->Score(), 7);
  EXPECT_EQ(accumulation->saves, 1);
}

// A kill after the score's write, or after the "+N"'s, brings the lost game back with its count, and it ends again:
// each record takes what it has not taken, and a game that goes on after a revive adds only what it gains.
TEST_F(GameplayLiveOpsPresenterTest, AGameThatEndsAgainAfterAKillAddsOnlyWhatItHasNotAddedYet) {
  GameStates& game = GameStates::Get();
  // Plays one ending. The new presenter holds nothing in memory from the last one, as after a
  // restart, so the start time tells whether this is the same game: the same value adds just the
  // difference, another value adds the whole count.
  const auto endTheGame = [&](int collected, std::int64_t started = 1000) {
    presenter->Dispose();
    presenter = std::make_shared<GameplayLiveOpsPresenter>(LifetimeScope::Current());
    game.StartedAt = DateTime{started, DateKind::Local};
    game.LeaderboardCollectedTiles = collected;
    End(GameModes::Classic, GameEndReason::Lose);
  };
  endTheGame(7);
  EXPECT_EQ(player->Score(), 7);
  EXPECT_EQ(Banked(), 7);

  *accumulation = {};  // Killed before the "+N" was written, and so before the report was sent.
  analytics->progress.clear();
  // The score already holds this game's 7 and gains 0, while the emptied accumulation takes 7 and
  // the report goes out.
  endTheGame(7);
  EXPECT_EQ(player->Score(), 7);
  EXPECT_EQ(Banked(), 7);
  EXPECT_EQ(analytics->progress, (std::vector{std::tuple{GameModes::Classic, 7, 7}}));
  endTheGame(7);  // Killed before the save was cleared.
  EXPECT_EQ(player->Score(), 7);
  EXPECT_EQ(Banked(), 7);
  EXPECT_EQ(analytics->progress.size(), 1u) << "nothing new to report";

  endTheGame(10);  // Revived, and three more.
  EXPECT_EQ(player->Score(), 10);
  EXPECT_EQ(Banked(), 10);
  // A different start time makes the whole 4 new: 10 + 4 = 14, with 10 kept as the previous score.
  endTheGame(4, 2000);  // The next game.
  EXPECT_EQ(player->Score(), 14);
  EXPECT_EQ(Banked(), 14);
  EXPECT_EQ(player->PreviousScore(), 10);

  // A damaged record of the largest count of tiles still takes the next game, and stops there.
  accumulation->value->TilesAccumulatedSinceLastAnimation = std::numeric_limits<int>::max();
  // The tile count is held at the largest int instead of overflowing, and the score still gains
  // its share: 14 + 5 = 19.
  endTheGame(5, 3000);
  EXPECT_EQ(Banked(), std::numeric_limits<int>::max());
  EXPECT_EQ(player->Score(), 19);
}

}  // namespace
}  // namespace Kestrel::LeaderboardsModule
