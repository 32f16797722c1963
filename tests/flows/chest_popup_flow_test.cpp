// The chest-open pop-up through the whole game: a stored chest opens in the lobby at a tap, its power-ups are counted
// once, its results stay two seconds after the last card lands or until a tap, and a kill at any moment of the opening
// neither loses the chest nor grants it twice.
#include "engine/io/files.h"
#include "engine/scene/scenes.h"
#include "meta/puzzles/chests/chest_open_popup.h"
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

constexpr std::string_view kChest =
    R"({"content":[{"id":7,"tier":4,"source":1,"content":[{"itemId":"shuffle_powerup","count":2},)"
    R"({"itemId":"tornado_powerup","count":1}]}]})";

struct ChestPopupFlow : FlowTest {
  ChestPopupFlow() { openChests = false; }
  // Before the start, as a chest won in an earlier run.
  void StoreChest() {
    std::filesystem::create_directories(File("items"));
    Files::Write(File("items/items-containers-items"), std::string(kChest));
  }
  int Stored(std::string_view id) const { return game->State()["powerups"][id]["stored"].As<int>(); }
  std::string StoredFile() const { return Files::ReadText(File("items/items-containers-items")).value_or(""); }
};

TEST_F(ChestPopupFlow, AStoredChestOpensInTheLobbyAndItsPowerupsAreAdded) {
  StoreChest();
  Start();
  ASSERT_TRUE(AwaitButton("OpenChest"));
  const Json popup = game->State()["popups"];
  EXPECT_EQ(popup["name"].ToString(), "chest_open");
  EXPECT_EQ(popup["rarity"].ToString(), "gold");
  EXPECT_EQ(popup["cards"].Dump(), R"(["x2","x1"])");
  const int shuffles = Stored("powerup-shuffle"), tornadoes = Stored("powerup-bank-tornado");
  game->Tap("OpenChest");
  EXPECT_EQ(Stored("powerup-shuffle"), shuffles + 2);
  EXPECT_EQ(Stored("powerup-bank-tornado"), tornadoes + 1);
  ASSERT_TRUE(Await([&] { return game->State()["popups"].IsNull(); }));
  EXPECT_EQ(game->State()["appStates"]["popups"].ToString(), "empty");
  EXPECT_THAT(StoredFile(), testing::Not(testing::HasSubstr("shuffle_powerup")));
}

TEST_F(ChestPopupFlow, TheResultsStayTwoSecondsAfterTheLastCardLandsOrUntilATap) {
  for (const bool tap : {false, true}) {
    SCOPED_TRACE(tap ? "tapped" : "left alone");
    StoreChest();
    Start();
    ASSERT_TRUE(AwaitButton("OpenChest"));
    game->Tap("OpenChest");
    const auto landed = [] {
      const auto* popup = Scenes::Get().Find<ChestOpenPopupController>();
      const auto cards = popup->rewardResultsContainer->FindAll<BaseRewardAnimationCtrl>(Search::IncludeInactive);
      return !cards.empty() && std::ranges::all_of(cards, [](const auto& card) { return card->HasLanded(); });
    };
    const auto shown = [&] { return game->State()["popups"]["gacha"].ToString() == "show"; };
    ASSERT_TRUE(game->WaitUntil(landed, 10));
    game->Wait(tap ? 0.5 : 1.9);
    EXPECT_TRUE(shown());
    if (tap)
      game->Tap("ChestOpenPopup");
    else
      game->Wait(0.2);
    EXPECT_FALSE(shown());
    ASSERT_TRUE(Await([&] { return game->State()["popups"].IsNull(); }));
    Kill();
  }
}

TEST_F(ChestPopupFlow, AKillDuringTheOpeningGrantsTheChestOnce) {
  for (int frames = 0; frames <= 240; frames += 60) {
    SCOPED_TRACE(fmt::format("killed {} frames after the tap", frames));
    StoreChest();
    Start();
    ASSERT_TRUE(AwaitButton("OpenChest"));
    const int before = Stored("powerup-shuffle");
    game->Tap("OpenChest");
    Run(fmt::format("wait {}", frames / 60.0));
    Kill();
    Start();
    Run("wait 3");
    EXPECT_FALSE(game->CanTap("OpenChest"));
    EXPECT_EQ(Stored("powerup-shuffle"), before + 2);
    EXPECT_THAT(StoredFile(), testing::Not(testing::HasSubstr("shuffle_powerup")));
    Kill();
  }
}

}  // namespace
}  // namespace Testing
