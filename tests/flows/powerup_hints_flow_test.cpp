// The hints in a journey level through the driver, on the virtual clock: a level continued on a chequered board whose
// bank holds a dot, which fits, and a square, which does not, so that the shuffle's button suggests itself once the
// player has been idle for 3 s.
#include "engine/io/files.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/journey_level.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/one_level_journey.h"
#include "tests/support/recording_tracker.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct PowerupHintsFlow : OneLevelJourneyFlow {
  void SetUp() override { StartWith(R"({"journeyUnlockLevel":1})"); }
  void StartWith(std::string_view shuffleConfig) {
    options.remoteConfig = temp.path / "patch.json";
    Files::Write(options.remoteConfig, fmt::format(R"({{"shufflePowerupConfig":{},
        "powerups_config":{{"hint_feature":{{"enabled":true,"activation_inactivity":3,"activation_progress":0,
        "shapes_placed_cooldown":1,"hint_duration":5,"suppression_threshold":2,"suppression_game_amount":1}}}}}})",
                                                   shuffleConfig));
    prepare = [this] { analytics.Install(); };
    StartJourney(R"([{"enabled":true,"targetType":"score","targetValue":5000}])", std::vector<std::string>(64, "0"));
    if (game->CanTap("PowerupContinue")) game->Tap("PowerupContinue");
  }
  // From the lobby, into the level as that board and bank. Its cells are chequered from the third row on; above,
  // the first row lacks only its first cell and the second is empty, so that the dot fills and clears the first row.
  // Without the dot, no shape of the bank fits.
  void ContinueChequeredLevel(bool openTop = false, bool withTheDot = true) {
    GamePersistenceDataModel saved{.journeyLevelGuid = JourneyLevel::Get().UniqueId(),
                                   .gameState = GameStateDTO{.brc = 2}};
    for (int cell = 0; cell < 64; ++cell)
      saved.gridData.push_back(!openTop || cell >= 16 ? (cell / 8 + cell) % 2 : cell > 0 && cell < 8);
    saved.shapesBank = ParseJson<ShapeBankDTO>(
        fmt::format(R"({{"shapes": [{}
        {{"shapeGuid": "SquareTwo_0", "rows": 2, "cols": 2, "shapeData": [2, 2, 2, 2]}}, null]}})",
                    withTheDot ? R"({"shapeGuid": "Dot_0", "rows": 1, "cols": 1, "shapeData": [1]},)" : "null,"));
    GamePersistenceState::SaveJourney(std::make_shared<GamePersistenceDataModel>(saved));
    if (withTheDot) {
      ASSERT_TRUE(game->Execute("reach journey")["ok"].As<bool>());
    } else {
      // A level that cannot go on is never ready for input: in through the lobby's button.
      ASSERT_TRUE(AwaitButton("PlayLevel"));
      game->Tap("PlayLevel");
      ASSERT_TRUE(AwaitScene(SceneNames::Game));
    }
  }
  bool Hinting() const { return game->State()["powerups"]["powerup-shuffle"]["hinting"].As<bool>(); }
  // Up to 4 s.
  bool AwaitHint() {
    for (int step = 0; step < 40 && !Hinting(); ++step) game->Execute("wait 0.1");
    return Hinting();
  }
  int HintsReported() const {
    return static_cast<int>(std::ranges::count_if(analytics.events, [](const Json& event) {
      return event["ScreenName"] == "Powerup_Hint" && event["ArgumentValue"] == "powerup-shuffle";
    }));
  }
  int Count(std::string_view text) const {
    return static_cast<int>(std::ranges::count_if(log, [&](const std::string& line) { return Contains(line, text); }));
  }

  Testing::RecordingTracker analytics;
};

// Each game is a new game scene of the same run; two unused hints keep the next game free of them.
TEST_F(PowerupHintsFlow, AHintIsUsedOrRunsOutAndTooManyUnusedOnesPauseTheNextGame) {
  struct Game {
    std::string_view then;  // "use" the power-up, or "wait" until the hint is over; empty: no hint shows.
    int unused;             // Unused hints of the run so far.
  };
  int reported = 0;
  const Game games[] = {{"use", 0}, {"wait", 1}, {"wait", 2}, {"", 2}, {"wait", 3}};
  for (const Game& played : games) {
    SCOPED_TRACE(&played - games);
    ASSERT_TRUE(game->Execute("reach lobby")["ok"].As<bool>());
    ContinueChequeredLevel();
    const int shows = Count("[PowerupHintsHandler] Show Hint : Hint_powerup-shuffle");
    // Idle since the scene began.
    EXPECT_EQ(AwaitHint(), !played.then.empty());
    EXPECT_EQ(HintsReported(), reported += !played.then.empty());
    EXPECT_EQ(Count("[PowerupHintsHandler] Show Hint : Hint_powerup-shuffle") - shows, played.then.empty() ? 0 : 1);
    if (played.then == "use") {
      EXPECT_TRUE(game->Execute("use powerup-shuffle")["ok"].As<bool>());
      EXPECT_FALSE(Hinting());
    } else if (played.then == "wait") {
      // Four cycles of 1.3 s: the last ends past the 5 s owed.
      game->Execute("wait 4.9");
      EXPECT_TRUE(Hinting());
      game->Execute("wait 0.5");
      EXPECT_FALSE(Hinting());
    }
    EXPECT_EQ(Count("[Suppression] Failed Attempts - Count:"), played.unused);
  }
  EXPECT_EQ(Count("[Suppression] Activate Suppression"), 1);
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// A move after which every shape fits ends the hint at once, as an unused one.
TEST_F(PowerupHintsFlow, AMoveThatMakesEveryShapeFitCompletesTheHint) {
  ASSERT_TRUE(game->Execute("reach lobby")["ok"].As<bool>());
  ContinueChequeredLevel(true);
  ASSERT_TRUE(AwaitHint());
  ASSERT_TRUE(game->Execute("drag 0 0 0")["ok"].As<bool>());
  EXPECT_FALSE(Hinting());
  EXPECT_EQ(Count("[PowerupHintsHandler] Force Complete Hint : Hint_powerup-shuffle"), 1);
  EXPECT_EQ(Count("[Suppression] Failed Attempts - Count: 1"), 1);
  EXPECT_EQ(HintsReported(), 1);
}

// With no shape that fits, the revive offer opens at once, before the player has been idle long enough for a hint;
// while it waits for the player, the shuffle's hint stays away.
TEST_F(PowerupHintsFlow, NoHintShowsWhileTheReviveOfferIsOpen) {
  ASSERT_TRUE(game->Execute("reach lobby")["ok"].As<bool>());
  ContinueChequeredLevel(false, false);
  ASSERT_TRUE(game->WaitUntil([&] { return game->CanTap("NoThanks"); }, 10));
  EXPECT_FALSE(Hinting());
  const int shows = Count("Show Hint : Hint_powerup-shuffle");
  // Past the idle time that a hint needs, twice over, with the offer still open.
  for (int step = 0; step < 60; ++step) {
    game->Execute("wait 0.1");
    if (!game->CanTap("NoThanks")) break;
    ASSERT_FALSE(Hinting()) << "at " << (step + 1) / 10.0 << " s into the revive offer";
  }
  EXPECT_EQ(Count("Show Hint : Hint_powerup-shuffle"), shows);
  EXPECT_EQ(HintsReported(), 0);
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// The same for a new player whose shuffle is disabled: it is never unlocked, hinted or reported.
struct DisabledPowerupHintsFlow : PowerupHintsFlow {
  void SetUp() override { StartWith(R"({"journeyUnlockLevel":1,"enabled":false})"); }
};

TEST_F(DisabledPowerupHintsFlow, ItGivesNoUnlockNoHintAndNoEvents) {
  EXPECT_FALSE(game->CanTap("PowerupContinue"));
  ASSERT_TRUE(game->Execute("reach lobby")["ok"].As<bool>());
  ContinueChequeredLevel();
  game->Wait(5);
  EXPECT_TRUE(game->State()["powerups"]["powerup-shuffle"].IsNull());
  EXPECT_EQ(Count("Show Hint : Hint_powerup-shuffle"), 0);
  EXPECT_EQ(Files::ReadText(File("powerups/powerups-progression.json")).value_or("").find("shuffle"),
            std::string::npos);
  for (const Json& event : analytics.events)
    EXPECT_EQ(event.Dump().find("shuffle\""), std::string::npos) << event.Dump();
}

}  // namespace
}  // namespace Testing
