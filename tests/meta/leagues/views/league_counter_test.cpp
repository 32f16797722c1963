/*
 * Checks how a batch of points is split into flying tiles and how the counter adds them up as they
 * land. The first tests call the splitting and text functions directly; the fixture then wires a
 * widget by hand, starts it at 4 and runs time forward, so the delays worked out by the split
 * decide what the counter shows at a given moment.
 */
#include "meta/leagues/views/league_counter.h"

#include "tests/support/app_test.h"

namespace Kestrel::LeaderboardsModule {
namespace {

std::vector<int> Amounts(int score) {
  std::vector<int> amounts;
  for (const TileFlight& tile : SplitIntoTiles(score)) amounts.push_back(tile.amount);
  return amounts;
}

// 40 over 15 tiles is 2 each with 10 left over, so the first ten carry 3. Delays start at 100 ms
// and grow by 60, which puts the fifteenth tile at 940 ms.
TEST(LeagueCounterTilesTest, ABatchFliesAtMostFifteenTilesThatCarryTheWholeScore) {
  EXPECT_EQ(SplitIntoTiles(3), (std::vector<TileFlight>{{1, 100}, {1, 160}, {1, 220}}));
  EXPECT_EQ(Amounts(15), std::vector<int>(15, 1));
  std::vector<int> sixteen(15, 1);
  sixteen[0] = 2;
  EXPECT_EQ(Amounts(16), sixteen);
  std::vector<int> forty(15, 2);
  std::fill_n(forty.begin(), 10, 3);
  EXPECT_EQ(Amounts(40), forty);
  EXPECT_EQ(SplitIntoTiles(40).back().delayMs, 100 + 60 * 14);
  EXPECT_TRUE(SplitIntoTiles(0).empty());
  EXPECT_TRUE(SplitIntoTiles(-4).empty());
}

TEST(LeagueCounterTilesTest, TheCounterShowsThreeDigitsAtMost) {
  for (const auto& [amount, text] : {std::pair{0, "0"}, {999, "999"}, {1000, "999+"}, {52000, "999+"}})
    EXPECT_EQ(CounterText(amount), text) << amount;
}

struct LeagueCounterTest : Testing::AppTest {
  LeagueCounterTest() {
    LoadScene([this](Node& root) {
      widget = root.Add<GameplayLiveOpsWidgetView>();
      widget->fadeGroup = root.Add<Group>();
      widget->targetRect = root.AddChild("Target").Place({300, 700}, Vec2(100));
      widget->particleContainer = root.AddChild("Tiles").Stretch();
      Node& counter = widget->targetRect->AddChild("Counter").Stretch();
      widget->leaderboardGoalView = counter.Add<TintableBlockGoalView>();
      widget->leaderboardGoalView->amountText = counter.Add<Text>();
      // Counts the tiles really built, so a batch flown with reused ones leaves made unchanged.
      widget->particle = [this](Node& container) -> TintableBlockFlyingParticleView& {
        ++made;
        return container.AddChild("Tile").Add<TintableBlockFlyingParticleView>();
      };
      widget->onTileLanded = [this] { ++landed; };
    });
    widget->Initialize({"Blue", 4});
  }

  Handle<GameplayLiveOpsWidgetView> widget;
  int made = 0, landed = 0;
};

TEST_F(LeagueCounterTest, TilesLandOneByOneUntilTheCounterHoldsTheWholeBatchAndAreUsedAgain) {
  EXPECT_EQ(widget->leaderboardGoalView->amountText->text, "4") << "a restored game shows its count";
  widget->AddScore(16, Vec2(0, -300));
  // Falls between the first tile's 100 ms and the second's 160 ms, so the counter holds 4 + 2 = 6.
  // Another second goes past the last tile's 940 ms and gives 4 + 16 = 20.
  RunSeconds(0.12);
  EXPECT_EQ(widget->leaderboardGoalView->CurrentAmount(), 6) << "the first tile carries 2";
  RunSeconds(1);
  EXPECT_EQ(widget->leaderboardGoalView->CurrentAmount(), 20);
  EXPECT_EQ(landed, 15);
  widget->AddScore(3, std::nullopt);
  // Looked at before time runs on, while the new tiles are still at their start. Landed tiles that
  // are not in use are inactive and skipped.
  for (const auto& tile : widget->particleContainer->Children())
    if (tile->IsActiveSelf()) EXPECT_EQ(tile->WorldPosition(), kScreenSize / 2.f) << "from the screen's middle";
  RunSeconds(1);
  EXPECT_EQ(widget->leaderboardGoalView->amountText->text, "23");
  EXPECT_EQ(made, 15) << "landed tiles fly again";
}

TEST_F(LeagueCounterTest, AHiddenCounterIsInvisible) {
  widget->Hide();
  EXPECT_EQ(widget->fadeGroup->alpha, 0);
  EXPECT_FALSE(widget->leaderboardGoalView->GetNode().IsActiveSelf());
}

}  // namespace
}  // namespace Kestrel::LeaderboardsModule
