// The hints of one game scene on the real board and bank, on the virtual clock. Completing by time and by a tap on
// the button belongs to the views, which call the hint's Complete as these tests do.
#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/powerups/core/powerups_events.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "gameplay/powerups/hints/hint_installer.h"
#include "gameplay/session/game_events.h"
#include "gameplay/session/game_states.h"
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
  }

  // A new game scene's hints, started, with a bank of two dots and a square that fits nowhere.
  void StartGame(GameModes mode = GameModes::Journey) {
    manager.reset();
    GameStates::Get().SetGameMode(mode);
    manager = std::make_unique<PowerupHintsManager>(
        config, std::make_shared<EventManagerTicker>(), std::make_shared<MockPowerupsStateProvider>(inventory),
        std::make_shared<TwoPowerups>(), std::make_shared<SuppressionStateProvider>(counters));
    manager->Hints().OnHintShow.Subscribe(*grid, [this](std::string id) { reports.push_back("show " + id); });
    manager->Hints().OnHintComplete.Subscribe(
        *grid, [this](std::string id, bool used) { reports.push_back((used ? "used " : "unused ") + id); });
    manager->Start();
    Deal({Shape({"1"}), Shape({"1"}), Shape({"11", "11"})});
  }
  PowerupHint* Current() const { return manager->Hints().CurrentHint(); }
  static void ShowMoment() { GameEvents::Get().OnShapeBankChanged.Raise(); }
  std::vector<std::string> TakeReports() { return std::exchange(reports, {}); }

  FixedConfig config;
  std::shared_ptr<PowerupsProgressionDataModel> inventory = std::make_shared<PowerupsProgressionDataModel>();
  std::shared_ptr<PowerupHintsPersistenceDataModel> counters = std::make_shared<PowerupHintsPersistenceDataModel>();
  std::unique_ptr<PowerupHintsManager> manager;
  std::vector<std::string> reports;
};

TEST_F(Hints, AHintShowsOnceIdleAndCompletesUnusedUsedOrForced) {
  StartGame();
  RunSeconds(2.5);
  EXPECT_THAT(TakeReports(), IsEmpty());
  RunSeconds(1);
  EXPECT_THAT(TakeReports(), ElementsAre("show powerup-shuffle"));
  ASSERT_TRUE(Current());
  EXPECT_TRUE(manager->Hints().IsHintActive("powerup-shuffle"));

  ShowMoment();  // Changes nothing while one is shown.
  Current()->Complete(false);
  EXPECT_THAT(TakeReports(), ElementsAre("unused powerup-shuffle"));
  EXPECT_FALSE(Current());

  ShowMoment();
  Current()->Complete(true);
  PowerupsEvents::Get().PowerupCompleted.Raise("powerup-shuffle");
  EXPECT_THAT(TakeReports(), ElementsAre("show powerup-shuffle", "used powerup-shuffle"));

  // Room for the square: the bank's next look at its shapes force-completes the hint.
  ShowMoment();
  grid->SetGridData(Cells({}), false);
  bank->RefreshBank();
  Settle();
  EXPECT_THAT(TakeReports(), ElementsAre("show powerup-shuffle", "unused powerup-shuffle"));
  EXPECT_EQ(counters->failedAttempts, 2);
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
