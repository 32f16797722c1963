/*
 * Follows a firework from its crate to the goal row, and a crate's picture while a curtain hides
 * it. Clearing a crate changes the collected count at once, then fireworks leave one after
 * another, and the row's number changes as each flight ends. The fixture supplies what a flight
 * needs: a grid known to the interface manager, a row to fly to and a pool to draw from. Tests
 * fill the row themselves, since its number starts from the state at that moment.
 */
#include "gameplay/mechanics/fireworks/fireworks_views.h"

#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/mechanics/fireworks/fireworks.h"
#include "gameplay/presentation/ui_manager.h"
#include "shared/data/saved_game.h"
#include "tests/gameplay/mechanics/mechanics_fixture.h"

namespace Testing {
namespace {

struct FireworksViews : MechanicsTest {
  FireworksViews() {
    PlayLevel({JourneyTest::Goal("fireworks", 3)});
    if (!UiManager::Instance()) Root().AddChild("Ui").Add<UiManager>();
    UiManager::Instance()->GridCtrl = grid;
    row = Instantiate<FireworksHudItemViewCtrl>(Root(), [](Node& parent) -> Node& {
      Node& node = parent.AddChild("Row").Place({}, {150, 150});
      node.Add<FireworksHudItemViewCtrl>().goalTargetText = node.AddChild("Count").Add<Text>();
      return node;
    });
    Node& pools = Root().AddChild("Pools");
    pool = pools.Add<IndicatorPoolCtrl>();
    pool->indicatorTypes = IndicatorType::Firework;
    pool->PoolContainer = Root().AddChild("Flights").Stretch();
    // Each pooled item is built by the game's own builder, so the flights here have their real
    // timing.
    pool->poolItemTemplate = BuildFlyingFirework;
    Root().AddChild("Spawner").Add<GameMechanicIndicatorSpawnCtrl>().indicatorPools = {pool};
    RunFrames(2);
  }
  // Called by each test that reads the row, after any saved count is in place, because the row
  // takes its starting number from that count.
  void ShowRow() { row->SetData({.enabled = true, .targetType = "fireworks", .targetValue = 3}, true, 1, false); }
  std::string Shown() const { return row->goalTargetText->text; }
  int Crates() const { return std::ssize(Root().FindAll<FireworksCrateCtrl>()); }

  Handle<FireworksHudItemViewCtrl> row;
  Handle<IndicatorPoolCtrl> pool;
};

TEST_F(FireworksViews, EachFireworkLeavesItsCrateAndCountsOnTheRowWhenItsFlightEnds) {
  ShowRow();
  LoadRow({"da", "da", "da", "da"});
  EXPECT_EQ(Crates(), 4);
  const int& exploded = Count(FireworksEvents::Get().FireworkExploded);
  Clear(0);
  // Four crates were cleared against a target of 3, so the count stops at 3. The fourth firework
  // still flies and explodes.
  EXPECT_EQ(FireworksState::Get().CollectedCount, 3);  // The rules count at the clear, up to the target.
  EXPECT_EQ(Shown(), "3");
  const int& released = Count(FireworksEvents::Get().FireworkSpawned);
  RunSeconds(0.5);
  EXPECT_GT(released, 0);  // One after another.
  // At half a second some fireworks have left but none has ended its flight, so the row still
  // lacks all three.
  EXPECT_EQ(Shown(), "3");
  RunSeconds(2.5);
  EXPECT_EQ(released, 4);
  EXPECT_EQ(exploded, 4);
  EXPECT_EQ(Crates(), 4);  // A crate stays, and sends another firework at the next clear.
  // A finished goal shows no number, not a zero.
  EXPECT_EQ(Shown(), "");
  EXPECT_TRUE(row->goalCompleted);
}

TEST_F(FireworksViews, WithoutAFlyingFireworkTheRowCountsAtOnce) {
  pool->maxPooledObjects = 1;
  // Holding the pool's single item leaves nothing for the crate to send. The row must then count
  // without a flight, or it would stay at 3 for good.
  ASSERT_TRUE(pool->GetPoolItem());  // The only one is in use.
  ShowRow();
  LoadRow({"da"});
  Clear(0);
  RunFrames(20);
  EXPECT_EQ(Shown(), "2");
}

TEST_F(FireworksViews, ARestoredCountShowsWhatIsStillMissing) {
  const FireworksGoalStateDTO saved{.collected = 2};
  FireworksState::SetGoalProgress(&saved);
  ShowRow();
  // The target of 3 less the 2 restored.
  EXPECT_EQ(Shown(), "1");
}

TEST_F(FireworksViews, ACrateUnderACurtainStaysHiddenUntilItsRowIsUncovered) {
  LoadRow({"da"});
  auto crates = Root().FindAll<FireworksCrateCtrl>();
  ASSERT_EQ(crates.size(), 1u);
  Tile(0, 0).IsCoveredByCurtain = true;  // As a curtain over it marks it.
  // Initialised a second time so that the crate reads the tile's mark, which was not yet set when
  // the board was loaded.
  crates[0]->Init(Tile(0, 0));
  const Image& image = *crates[0]->crateImage;
  EXPECT_FALSE(image.IsEnabled());
  CurtainCtrl& curtain = Root().AddChild("Curtain").Add<CurtainCtrl>();
  // The event for row 1 doesn't concern this crate. For its own row it also reads the tile again,
  // so the mark must be removed before the event is raised.
  CurtainEvents::Get().CurtainRowCleared.Raise(curtain, 1);
  CurtainEvents::Get().CurtainRowCleared.Raise(curtain, 0);  // Its row, but still covered.
  EXPECT_FALSE(image.IsEnabled());
  Tile(0, 0).IsCoveredByCurtain = false;
  CurtainEvents::Get().CurtainRowCleared.Raise(curtain, 0);
  EXPECT_TRUE(image.IsEnabled());
}

}  // namespace
}  // namespace Testing
