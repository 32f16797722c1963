// The hints of one game scene on the real board and bank, shown by the views of a button, on the virtual clock.
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/powerups_events.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "gameplay/powerups/hints/hint_installer.h"
#include "gameplay/powerups/hints/hint_views.h"
#include "shared/shell/named_sequences.h"
#include "tests/support/board_test.h"

namespace Testing {
namespace {

using namespace Kestrel::PowerupsHints;
using testing::ElementsAre;
using testing::IsEmpty;

struct TwoPowerups : IPowerupsConfigState {
  bool AnyEnabled() override { return true; }
  std::vector<std::shared_ptr<BasePowerupConfig>> GetAll() override {
    std::vector<std::shared_ptr<BasePowerupConfig>> all;
    for (const char* id : {"powerup-shuffle", "powerup-magnet"}) {
      auto& config = *all.emplace_back(std::make_shared<BasePowerupConfig>());
      config.powerupID = id;
      config.enabled = true;
    }
    return all;
  }
};

struct FixedConfig : IPowerupHintConfigProvider {
  PowerupHintManagerConfig config;
  PowerupHintManagerConfig Get() override { return config; }
};

struct Hints : BoardTest {
  Hints() {
    config.config = {true, {0, 3}, {5}, {0}, {10, 1}};
    inventory->powerupsSaveData.insert_or_assign(
        "powerup-shuffle",
        std::make_shared<PowerupSaveDataModel>(PowerupSaveDataModel{"powerup-shuffle", true, true, 3, 0}));
    // Only single blocks fit, and none completes a line.
    grid->SetGridData(
        Cells({".1.1.1.1", "1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1", "1.1.1.1."}), false);

    // The shuffle's button, whose "Hint" cycle lasts 2 s.
    Node& button = Root().AddChild("Button");
    button.Add<Corvane::Ui::VisualObject>().AddGroup({{"Idle"}, {"Hint", Clip().Scale("", {{0, 1}, {2, 1.2f}})}});
    auto& player = button.Add<VozazozodeSequencesWrapper>();
    player.sequences.emplace_back().OneShot("Hint");
    player.sequences.emplace_back().CrossFade("Idle", 0);
    animation = button.Add<PowerupHintAnimation>();
    animation->vozazozode = player;
    view = button.Add<PowerupHintView>();
    view->animation = animation;
    views = Root().AddChild("HintViews").Add<PowerupHintGroupViewController>();
    views->AddView("powerup-shuffle", *view);
  }

  // A new game scene's hints, started and shown by the views, with a bank of two dots and a square that fits nowhere.
  void StartGame(GameModes mode = GameModes::Journey) {
    views->Unbind();
    viewModels.reset();
    manager.reset();
    GameStates::Get().SetGameMode(mode);
    manager = std::make_unique<PowerupHintsManager>(
        config, std::make_shared<EventManagerTicker>(), std::make_shared<MockPowerupsStateProvider>(inventory),
        std::make_shared<TwoPowerups>(), std::make_shared<SuppressionStateProvider>(counters));
    manager->Hints().OnHintShow.Subscribe(*grid, [this](std::string id) {
      reports.push_back("show " + id);
      shownAt = Time::Get().now;
    });
    manager->Hints().OnHintComplete.Subscribe(*grid, [this](std::string id, bool used) {
      reports.push_back((used ? "used " : "unused ") + id);
      completedAt = Time::Get().now;
    });
    viewModels = std::make_shared<PowerupHintGroupViewModel>(manager->Hints());
    views->Bind(viewModels);
    manager->Start();
    Deal({Shape({"1"}), Shape({"1"}), Shape({"11", "11"})});
  }
  PowerupHint* Current() const { return manager->Hints().CurrentHint(); }
  static void ShowMoment() { GameEvents::Get().OnShapeBankChanged.Raise(); }
  std::vector<std::string> TakeReports() { return std::exchange(reports, {}); }
  void RunUntil(double time) {
    if (time > Time::Get().now) RunSeconds(time - Time::Get().now);
  }

  FixedConfig config;
  std::shared_ptr<PowerupsProgressionDataModel> inventory = std::make_shared<PowerupsProgressionDataModel>();
  std::shared_ptr<PowerupHintsPersistenceDataModel> counters = std::make_shared<PowerupHintsPersistenceDataModel>();
  std::unique_ptr<PowerupHintsManager> manager;
  Handle<PowerupHintAnimation> animation;
  Handle<PowerupHintView> view;
  Handle<PowerupHintGroupViewController> views;
  std::shared_ptr<PowerupHintGroupViewModel> viewModels;
  std::vector<std::string> reports;
  double shownAt = 0, completedAt = 0;
};

// The hint shows after 3 s idle and plays whole 2 s cycles of its button's "Hint" while time is owed, counted from the
// show. Whatever ends it, the cycle under way plays out before the button rests; only a completion is reported.
TEST_F(Hints, AShownHintCompletesByTimeByTapOrByForceOrHidesSilently) {
  struct Case {
    std::string_view name;
    float duration;
    double actAfter;  // Seconds after the show.
    std::function<void()> act;
    std::vector<std::string> reports;
    double completesAfter, restsAfter;
  };
  const Case cases[] = {
      {"by time", 5, 0, nullptr, {"unused powerup-shuffle"}, 6, 6},
      {"no time", 0, 0, nullptr, {"unused powerup-shuffle"}, 2, 2},
      {"tapped", 5, 1, [this] { view->OnPowerupTapped(); }, {"used powerup-shuffle"}, 1, 2},
      {"revive offer", 5, 1, [] { GameEvents::Get().ReviveConfirmationPending.Raise(); }, {}, -1, 2},
      // Room for the square: the bank's next look at its shapes, a few frames on, forces the completion.
      {"forced",
       5,
       3,
       [this] {
         grid->SetGridData(Cells({}), false);
         bank->RefreshBank();
       },
       {"unused powerup-shuffle"},
       3.2,
       4},
  };
  for (const Case& given : cases) {
    SCOPED_TRACE(given.name);
    config.config.hint.hintDurationSeconds = given.duration;
    const double started = Time::Get().now;
    StartGame();
    RunUntil(started + 2.9);
    EXPECT_THAT(TakeReports(), IsEmpty());
    RunUntil(started + 3.1);
    ASSERT_THAT(TakeReports(), ElementsAre("show powerup-shuffle"));
    EXPECT_TRUE(manager->Hints().IsHintActive("powerup-shuffle"));
    ShowMoment();  // Changes nothing while one is shown.

    const double shown = shownAt;
    RunUntil(shown + given.actAfter);
    if (given.act) given.act();
    RunUntil(shown + given.restsAfter - 0.1);
    EXPECT_TRUE(animation->IsCycling());
    RunUntil(shown + given.restsAfter + 0.1);
    EXPECT_FALSE(animation->IsCycling());
    RunUntil(shown + 7);
    EXPECT_EQ(TakeReports(), given.reports);
    if (given.completesAfter >= 0) EXPECT_NEAR(completedAt - shown, given.completesAfter, 0.1);
    EXPECT_FALSE(Current());
  }
  EXPECT_EQ(counters->failedAttempts, 3);
}

// A second view of one id is not registered; a view registered once the group is bound is bound at once.
TEST_F(Hints, EachPowerupHasOneViewWhicheverWayItJoins) {
  Node& other = Root().AddChild("OtherButton");
  other.Add<Corvane::Ui::VisualObject>().AddGroup({{"Idle"}, {"Hint", Clip().Scale("", {{0, 1}, {2, 1.2f}})}});
  auto& player = other.Add<VozazozodeSequencesWrapper>();
  player.sequences.emplace_back().OneShot("Hint");
  player.sequences.emplace_back().CrossFade("Idle", 0);
  auto& otherAnimation = other.Add<PowerupHintAnimation>();
  otherAnimation.vozazozode = player;
  auto& otherView = other.Add<PowerupHintView>();
  otherView.animation = otherAnimation;

  views->AddView("powerup-shuffle", otherView);
  StartGame();
  RunSeconds(3.5);
  EXPECT_TRUE(animation->IsCycling());
  EXPECT_FALSE(otherAnimation.IsCycling());
  Current()->Complete(false);
  RunSeconds(2);

  views->RemoveView("powerup-shuffle");
  views->AddView("powerup-shuffle", otherView);
  ShowMoment();
  EXPECT_FALSE(animation->IsCycling());
  EXPECT_TRUE(otherAnimation.IsCycling());
  RunSeconds(6.5);
  EXPECT_THAT(TakeReports(), ElementsAre("show powerup-shuffle", "unused powerup-shuffle", "show powerup-shuffle",
                                         "unused powerup-shuffle"));
}

TEST_F(Hints, PlacedShapesRestartTheIdleCountdownAndServeTheCooldown) {
  config.config.cooldown.shapesCooldown = 2;
  StartGame();
  RunSeconds(3.5);
  Current()->Complete(false);
  TakeReports();

  Place(0, 0, 0);
  RunSeconds(2.5);
  EXPECT_FALSE(manager->Hints().CurrentHint());
  RunSeconds(1);  // Idle again, but one placed shape still leaves the cooldown at 1.
  EXPECT_THAT(TakeReports(), IsEmpty());

  Place(1, 0, 2);
  RunSeconds(3.5);
  EXPECT_THAT(TakeReports(), ElementsAre("show powerup-shuffle"));
}

TEST_F(Hints, TheReviveOfferAndTheGamesEndHideSilently) {
  StartGame();
  RunSeconds(3.5);
  GameEvents::Get().ReviveConfirmationPending.Raise();
  EXPECT_FALSE(Current());
  GameEvents::Get().Revived.Raise();
  ShowMoment();
  GameEvents::Get().GameFinished.Raise(GameModes::Journey, {});
  ShowMoment();
  EXPECT_THAT(TakeReports(), ElementsAre("show powerup-shuffle", "show powerup-shuffle"));
  EXPECT_EQ(counters->failedAttempts, 0);
}

// While the revive offer waits for the player, neither idleness nor any other show moment brings a hint over it.
TEST_F(Hints, NoHintShowsWhileTheReviveOfferIsOpen) {
  StartGame();
  RunSeconds(3.5);
  GameEvents::Get().ReviveConfirmationPending.Raise();
  RunSeconds(8);
  ShowMoment();
  EXPECT_FALSE(Current());
  EXPECT_THAT(TakeReports(), ElementsAre("show powerup-shuffle"));
  GameEvents::Get().Revived.Raise();
  ShowMoment();
  EXPECT_THAT(TakeReports(), ElementsAre("show powerup-shuffle"));
}

TEST_F(Hints, NoHintOutsideAJourneyOrWithoutAnUnlockedPowerup) {
  StartGame(GameModes::Classic);
  RunSeconds(3.5);
  EXPECT_TRUE(Logged("[Hints] [PowerupHintsManager] Start skipped due conditions."));
  EXPECT_THAT(TakeReports(), IsEmpty());

  inventory->powerupsSaveData.clear();
  StartGame();
  RunSeconds(3.5);
  EXPECT_TRUE(Logged("[Hints] [PowerupHintsManager] Started."));
  EXPECT_TRUE(Logged("[Hints] [PowerupHintsHandler] Show Hint : No hints found."));
  EXPECT_THAT(TakeReports(), IsEmpty());
}

// The inventory keeps the record of a power-up that has since been disabled; owning the most of it takes no hint.
TEST_F(Hints, ADisabledPowerupsRecordLeavesTheHintToTheEnabledOnes) {
  inventory->powerupsSaveData.insert_or_assign(
      "powerup-bank-tornado",
      std::make_shared<PowerupSaveDataModel>(PowerupSaveDataModel{"powerup-bank-tornado", true, true, 9, 0}));
  StartGame();
  PowerupHintsAnalytics analytics(manager->Hints());
  analytics.Start();
  std::vector<std::string> heard;
  PowerupsEvents::Get().OnHintSeen.Subscribe(*grid, [&](std::string id) { heard.push_back("seen " + id); });
  RunSeconds(3.5);
  EXPECT_THAT(TakeReports(), ElementsAre("show powerup-shuffle"));
  EXPECT_THAT(heard, ElementsAre("seen powerup-shuffle"));
}

// Threshold 1 and one game: the game after an unused hint shows none, the one after that does again.
TEST_F(Hints, AnUnusedHintSuppressesTheRestOfItsGameAndTheNext) {
  config.config.supression = {1, 1};
  struct Game {
    bool shows;
    int gamesLeftAfter;
  };
  for (const Game game : {Game{true, 1}, Game{false, 0}, Game{true, 1}}) {
    StartGame();
    RunSeconds(3.5);
    ASSERT_EQ(!!Current(), game.shows);
    if (Current()) Current()->Complete(false);
    ShowMoment();
    EXPECT_FALSE(Current());
    EXPECT_EQ(counters->hintGamesSupressed, game.gamesLeftAfter);
  }
}

TEST_F(Hints, TheHubHearsOfHintsSeenAndUsedButNotOfUnusedOnes) {
  StartGame();
  PowerupHintsAnalytics analytics(manager->Hints());
  analytics.Start();
  std::vector<std::string> heard;
  PowerupsEvents::Get().OnHintSeen.Subscribe(*grid, [&](std::string id) { heard.push_back("seen " + id); });
  PowerupsEvents::Get().OnHintUsed.Subscribe(*grid, [&](std::string id) { heard.push_back("used " + id); });
  RunSeconds(3.5);
  Current()->Complete(false);
  ShowMoment();
  Current()->Complete(true);
  ShowMoment();
  GameEvents::Get().ReviveConfirmationPending.Raise();
  EXPECT_THAT(heard, ElementsAre("seen powerup-shuffle", "seen powerup-shuffle", "used powerup-shuffle",
                                 "seen powerup-shuffle"));
}

}  // namespace
}  // namespace Testing
