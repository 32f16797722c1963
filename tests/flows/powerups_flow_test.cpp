#include "engine/io/files.h"
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

// Through the driver, on the shipped journey, whose third level unlocks the shuffle with two of it.
struct PowerupsFlow : FlowTest {
  Json Run(std::string_view line) {
    Json answer = game->Execute(line);
    EXPECT_TRUE(answer["ok"].As<bool>()) << line << ": " << answer.Dump() << game->State().Dump();
    return answer;
  }
  Json Shuffle() const { return game->State()["powerups"]["powerup-shuffle"]; }
  // Reaches the third level and closes the shuffle's unlock popup.
  void ReachShuffle() {
    Run("reach journey 2");
    ASSERT_TRUE(AwaitButton("PowerupContinue"));
    EXPECT_TRUE(game->Shows("Shuffle"));
    game->Tap("PowerupContinue");
    ASSERT_TRUE(Await([&] { return game->CanTap("powerup-shuffle"); }));
  }
  void UseUp() {
    for (int left = Shuffle()["stored"].As<int>(); left > 0; --left) Run("use powerup-shuffle");
  }
};

TEST_F(PowerupsFlow, ANewPlayerMeetsTheUnlockAndUsesTheStock) {
  Start();
  Run("reach journey 0");
  EXPECT_EQ(game->State()["powerups"]["powerup-shuffle"].Dump(),
            R"({"locked":true,"unlockLevel":3,"stored":0,"shown":0,"badge":"lock","pressable":true,"hinting":false})");
  EXPECT_EQ(Run("use powerup-shuffle")["result"].As<std::string>(), "locked");

  ReachShuffle();
  EXPECT_EQ(Shuffle()["badge"].As<std::string>(), "count");
  EXPECT_EQ(Shuffle()["shown"].As<int>(), 2);
  EXPECT_TRUE(game->State()["powerups"]["powerup-magnet"]["locked"].As<bool>());

  EXPECT_EQ(Run("use powerup-shuffle")["result"].As<std::string>(), "used");
  EXPECT_EQ(Shuffle()["stored"].As<int>(), 1);
  EXPECT_EQ(Shuffle()["shown"].As<int>(), 1);

  // The popup is not shown again, and the stock is kept.
  Quit();
  Start();
  Run("reach journey");
  game->Wait(4);
  EXPECT_FALSE(game->CanTap("PowerupContinue"));
  EXPECT_EQ(Shuffle()["stored"].As<int>(), 1);
}

TEST_F(PowerupsFlow, WithoutStockAVideoGivesThreeAndOneIsUsed) {
  Start();
  ReachShuffle();
  UseUp();
  EXPECT_EQ(Shuffle()["badge"].As<std::string>(), "video");
  EXPECT_EQ(Run("use powerup-shuffle")["result"].As<std::string>(), "used");
  EXPECT_EQ(Shuffle()["stored"].As<int>(), 2);
  EXPECT_EQ(Shuffle()["shown"].As<int>(), 2) << "the icons of the other two landed";

  // A video closed early gives nothing.
  UseUp();
  game->Tap("powerup-shuffle");
  ASSERT_TRUE(AwaitButton("CloseAd"));
  game->Tap("CloseAd");
  game->Wait(1);
  EXPECT_EQ(Shuffle()["stored"].As<int>(), 0);
  EXPECT_EQ(Shuffle()["badge"].As<std::string>(), "video");
  // The button waits for the next move before it can be pressed again.
  EXPECT_FALSE(Shuffle()["pressable"].As<bool>());
  Run("play 1");
  EXPECT_TRUE(Shuffle()["pressable"].As<bool>());
}

TEST_F(PowerupsFlow, OfflineThereIsNoVideo) {
  options.offline = true;
  Start();
  ReachShuffle();
  UseUp();
  EXPECT_EQ(Run("use powerup-shuffle")["result"].As<std::string>(), "no-video");
  EXPECT_TRUE(game->Shows("No video right now"));
  game->Tap("NoVideoOk");
  ASSERT_TRUE(Await([&] { return game->CanTap("powerup-shuffle"); }));
  EXPECT_EQ(Shuffle()["stored"].As<int>(), 0);
}

TEST_F(PowerupsFlow, ADisabledPowerupLeavesTheBarButKeepsItsRecord) {
  Start();
  ReachShuffle();
  Quit();
  options.remoteConfig = temp.path / "patch.json";
  Files::Write(options.remoteConfig, R"({"shufflePowerupConfig":{"enabled":false}})");
  Start();
  Run("reach journey");
  const Json state = game->State();
  EXPECT_TRUE(state["powerups"]["powerup-shuffle"].IsNull());
  EXPECT_FALSE(game->CanTap("powerup-shuffle"));
  EXPECT_TRUE(game->CanTap("powerup-magnet"));
  EXPECT_NE(Files::ReadText(File("powerups/powerups-progression.json")).value_or("").find(R"("powerup-shuffle")"),
            std::string::npos);
}

TEST_F(PowerupsFlow, OtherModesShowNoBar) {
  Start();
  Run("reach classic");
  EXPECT_FALSE(game->CanTap("powerup-shuffle"));
  EXPECT_EQ(game->State()["powerups"]["powerup-shuffle"]["badge"].Dump(), "null");
}

}  // namespace
}  // namespace Testing
