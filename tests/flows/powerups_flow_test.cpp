#include "engine/io/files.h"
#include "gameplay/classic/shape_bank.h"
#include "kit/ads/ad_manager.h"
#include "platform/mediation.h"
#include "tests/support/flow_test.h"
#include "tests/support/recording_tracker.h"

namespace Testing {
namespace {

using namespace Kestrel;

// Through the driver, on the shipped journey, whose third level unlocks the shuffle with two of it.
struct PowerupsFlow : FlowTest {
  Json Shuffle() const { return game->State()["powerups"]["powerup-shuffle"]; }
  // Reaches the third level; the way there closes the shuffle's unlock pop-up, which opens a moment after the level's
  // goals, so that the level is then ready for input.
  void ReachShuffle() {
    Run("reach journey 2");
    EXPECT_EQ(game->State()["popups"].Dump(), "null");
    ASSERT_TRUE(game->CanTap("powerup-shuffle"));
  }
  // The third level again, in the lobby of a player who has not seen the shuffle's unlock, and on into it.
  void OpenTheUnlockAgain() {
    Run("reach journey 2");
    Quit();
    const std::filesystem::path file = File("powerups/powerups-progression.json");
    std::string record = Files::ReadText(file).value_or("");
    for (const std::string_view shown : {R"("unlockWasShown":true)", R"("unlockWasShown": true)"})
      for (std::size_t at; (at = record.find(shown)) != std::string::npos;)
        record.replace(at, shown.size(), R"("unlockWasShown":false)");
    Files::Write(file, record);
    Start();
    Run("reach lobby");
    ASSERT_TRUE(AwaitButton("PlayLevel"));
    game->Tap("PlayLevel");
    ASSERT_TRUE(AwaitButton("PowerupContinue"));
  }
  void UseUp() {
    for (int left = Shuffle()["stored"].As<int>(); left > 0; --left) Run("use powerup-shuffle");
  }
  // The shuffle's changes of stock that were reported since the last call, such as
  // "Item_Transaction Game_Screen=-1 balance 1 in_game".
  std::vector<std::string> StockReports() {
    std::vector<std::string> reports;
    for (const Json& event : std::exchange(analytics.events, {}))
      if (event["ArgumentType"] == "amount" && event["Payload"]["Powerup_Name"] == "powerup-shuffle")
        reports.push_back(fmt::format("{} {}={} balance {} {}", event["Name"].ToString(),
                                      event["ScreenName"].ToString(), event["ArgumentValue"].ToString(),
                                      event["Payload"]["balance"].ToString(), event["Payload"]["Type"].ToString()));
    return reports;
  }

  Testing::RecordingTracker analytics;
};

TEST_F(PowerupsFlow, ANewPlayerMeetsTheUnlockAndUsesTheStock) {
  Start();
  Run("reach journey 0");
  EXPECT_EQ(game->State()["powerups"]["powerup-shuffle"].Dump(),
            R"({"locked":true,"unlockLevel":3,"stored":0,"shown":0,"badge":"lock","pressable":true,"hinting":false})");
  EXPECT_EQ(Run("use powerup-shuffle")["result"].As<std::string>(), "locked");

  ReachShuffle();
  EXPECT_EQ(Run("play 1")["moves"].As<int>(), 1) << "the level takes a shape at once";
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

TEST_F(PowerupsFlow, APressUnderTheUnlockPopupIsAnError) {
  Start();
  OpenTheUnlockAgain();
  const Json popup = game->State()["popups"];
  EXPECT_EQ(popup["name"].Dump(), R"("PowerupUnlocked")");
  EXPECT_EQ(popup["type"].Dump(), "null");
  EXPECT_THAT(popup["texts"].Dump(), testing::HasSubstr(R"("Shuffle")"));
  EXPECT_EQ(popup["buttons"].Dump(), R"(["PowerupContinue"])");
  const int stored = Shuffle()["stored"].As<int>();
  const Json answer = game->Execute("use powerup-shuffle");
  EXPECT_FALSE(answer["ok"].As<bool>()) << answer.Dump();
  EXPECT_THAT(answer["error"].ToString(), testing::HasSubstr("did not reach the button"));
  EXPECT_EQ(Shuffle()["stored"].As<int>(), stored);
}

TEST_F(PowerupsFlow, GrantsAndUsesAreReported) {
  Start([&] { analytics.Install(); });
  ReachShuffle();
  EXPECT_THAT(StockReports(), testing::ElementsAre("Item_Transaction Game_Screen=2 balance 2 in_game"));
  Run("use powerup-shuffle");
  EXPECT_THAT(StockReports(), testing::ElementsAre("Item_Transaction Game_Screen=-1 balance 1 in_game",
                                                   "First_Shuffle_Used Game_Screen=-1 balance 1 in_game"));
  UseUp();
  StockReports();
  Run("use powerup-shuffle");
  EXPECT_THAT(StockReports(), testing::ElementsAre("Item_Transaction Game_Screen=3 balance 3 ad",
                                                   "Item_Transaction Game_Screen=-1 balance 2 in_game"));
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

// Past the ads' wait for the server's configuration at a first start, after which they ask for a video.
TEST_F(PowerupsFlow, OfflineThereIsNoVideo) {
  options.offline = true;
  Start();
  ReachShuffle();
  UseUp();
  game->Wait(dynamic_cast<Corvane::Ads::AdManager&>(Corvane::SDK::Ads()).MediationInitMaxDelay + 1);
  const auto& calls = Platform::Mediation::Get().calls;
  ASSERT_TRUE(std::ranges::any_of(calls, [](const std::string& call) { return call.starts_with("Load "); }))
      << Join(calls, "; ");
  EXPECT_EQ(Run("use powerup-shuffle")["result"].As<std::string>(), "no-video");
  EXPECT_TRUE(game->Shows("No video right now"));
  const Json popup = game->State()["popups"];
  EXPECT_EQ(popup["name"].Dump(), R"("NoVideo")");
  EXPECT_THAT(popup["texts"].Dump(), testing::HasSubstr("No video right now"));
  EXPECT_EQ(popup["buttons"].Dump(), R"(["NoVideoOk"])");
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

// Where the bar shows, the bank's shapes, and the areas around them that take their presses, end above its buttons and
// their badges; the blocks stay centred on their shape. Elsewhere the bank stands as it always has.
TEST_F(PowerupsFlow, TheBankStandsClearOfTheBar) {
  const auto worldRect = [](const Node& node) {
    const Affine toWorld = node.ToWorld();
    const Rect local = node.LocalRect();
    return Rect{toWorld * local.min, toWorld * local.max};
  };
  // The lowest bottom of the bank's shapes, and the highest top of the bar's buttons and badges.
  const auto bottomAndTop = [&] {
    float bottom = 1e9f, top = -1e9f;
    for (const auto& shape : ShapeBankCtrl::Instance()->GetCurrentShapes()) {
      if (!shape) continue;
      const Node& node = shape->GetNode();
      bottom = std::min(bottom, worldRect(node).min.y);
      EXPECT_NEAR(node.FindNode("Blocks")->WorldPosition().y, node.WorldPosition().y, 0.01f);
    }
    if (const Node* bar = Scenes::Get().Active()->Root().FindNode("PowerupBar"); bar && bar->IsActive())
      for (const Node* button : {bar->FindNode("Count"), bar->FindNode("Video"), bar->FindNode("Tile")})
        if (button) top = std::max(top, worldRect(*button).max.y);
    return std::pair(bottom, top);
  };

  Start();
  Run("reach classic");
  const Vec2 classicBank = ShapeBankCtrl::Instance()->GetNode().WorldPosition();
  const auto [classicBottom, noBar] = bottomAndTop();
  EXPECT_EQ(noBar, -1e9f);
  EXPECT_LT(classicBottom, 200) << "the shapes take presses below them";

  Run("reach journey 0");
  for (int move = 0; move < 6; ++move) {
    const auto [bottom, top] = bottomAndTop();
    EXPECT_GT(top, 150);
    EXPECT_GE(bottom, top);
    Run("play 1");
  }
  EXPECT_GT(ShapeBankCtrl::Instance()->GetNode().WorldPosition().y, classicBank.y);
}

TEST_F(PowerupsFlow, OtherModesShowNoBar) {
  Start();
  Run("reach classic");
  EXPECT_FALSE(game->CanTap("powerup-shuffle"));
  EXPECT_EQ(game->State()["powerups"]["powerup-shuffle"]["badge"].Dump(), "null");
}

}  // namespace
}  // namespace Testing
