// The hints in a journey level through the driver, on the virtual clock: a level continued on a chequered board whose
// bank holds a dot, which fits, and a square, which does not, so that the shuffle's button suggests itself once the
// player has been idle for 3 s.
#include "engine/io/files.h"
#include "gameplay/session/game_persistence_state.h"
#include "meta/journey/core/journey_state.h"
#include "tests/support/one_level_journey.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct PowerupHintsFlow : OneLevelJourneyFlow {
  void SetUp() override {
    options.remoteConfig = temp.path / "patch.json";
    Files::Write(options.remoteConfig, R"({"shufflePowerupConfig":{"journeyUnlockLevel":1},
        "powerups_config":{"hint_feature":{"enabled":true,"activation_inactivity":3,"activation_progress":0,
        "shapes_placed_cooldown":1,"hint_duration":5,"suppression_threshold":2,"suppression_game_amount":1}}})");
    StartJourney(R"([{"enabled":true,"targetType":"score","targetValue":5000}])", std::vector<std::string>(64, "0"));
    if (game->CanTap("PowerupContinue")) game->Tap("PowerupContinue");
  }
  // From the lobby, into the level as that board and bank.
  void ContinueChequeredLevel() {
    GamePersistenceDataModel saved{.journeyLevelGuid = JourneyState::GetUniqueJourneyLevelId(),
                                   .gameState = GameStateDTO{.brc = 2}};
    for (int cell = 0; cell < 64; ++cell) saved.gridData.push_back((cell / 8 + cell) % 2);
    saved.shapesBank = ParseJson<ShapeBankDTO>(R"({"shapes": [
        {"shapeGuid": "Dot_0", "rows": 1, "cols": 1, "shapeData": [1]},
        {"shapeGuid": "SquareTwo_0", "rows": 2, "cols": 2, "shapeData": [2, 2, 2, 2]}, null]})");
    GamePersistenceState::SaveJourney(std::make_shared<GamePersistenceDataModel>(saved));
    ASSERT_TRUE(game->Execute("reach journey")["ok"].As<bool>());
  }
  bool Hinting() const { return game->State()["powerups"]["powerup-shuffle"]["hinting"].As<bool>(); }
  int Count(std::string_view text) const {
    return static_cast<int>(std::ranges::count_if(log, [&](const std::string& line) { return Contains(line, text); }));
  }
};

// Each game is a new game scene of the same run; two unused hints keep the next game free of them.
TEST_F(PowerupHintsFlow, AHintIsUsedOrRunsOutAndTooManyUnusedOnesPauseTheNextGame) {
  struct Game {
    std::string_view then;  // "use" the power-up, or "wait" until the hint is over; empty: no hint shows.
    int unused;             // Unused hints of the run so far.
  };
  const Game games[] = {{"use", 0}, {"wait", 1}, {"wait", 2}, {"", 2}, {"wait", 3}};
  for (const Game& played : games) {
    SCOPED_TRACE(&played - games);
    ASSERT_TRUE(game->Execute("reach lobby")["ok"].As<bool>());
    ContinueChequeredLevel();
    const int shows = Count("[PowerupHintsHandler] Show Hint : Hint_powerup-shuffle");
    // Idle since the scene began.
    for (int step = 0; step < 40 && !Hinting(); ++step) game->Execute("wait 0.1");
    EXPECT_EQ(Hinting(), !played.then.empty());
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

}  // namespace
}  // namespace Testing
