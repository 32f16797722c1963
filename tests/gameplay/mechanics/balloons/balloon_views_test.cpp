/*
 * Pops balloons on a board and checks what is seen: bunches on their cells lose balloons, single
 * ones rise from them, and the number in the goal row drops. A clear raises the target's count at
 * once and the views catch up later, so the tests run stretches of time to tell the two moments
 * apart. The last test builds a level screen's list of targets by hand and drives its drawing.
 */
#include "gameplay/mechanics/balloons/balloon_views.h"

#include "gameplay/core/game_events.h"
#include "gameplay/mechanics/balloons/balloons.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/presentation/ui_manager.h"
#include "tests/gameplay/mechanics/mechanics_fixture.h"

namespace Testing {
namespace {

using enum MechanicBlockTypes;

struct BalloonViews : MechanicsTest {
  BalloonViews() {
    PlayLevel({JourneyTest::Goal("balloon_red", 4)});
    target = std::make_shared<BalloonTargetDataModel>();
    target->balloon = BalloonDataService::GetDataModelFromId("balloon_red");
    target->targetCount = 4;
    // Comes after PlayLevel and puts a target that the test holds in the place of the level's own,
    // so tests can read and change CollectedCount directly.
    BalloonState::SetMultiBalloonTargetDataModels({target});

    // There may already be an instance, so one is added only when needed. Either way it has to
    // point at the grid of this test.
    if (!UiManager::Instance()) Root().AddChild("Ui").Add<UiManager>();
    UiManager::Instance()->GridCtrl = grid;
    row = Instantiate<BalloonHudItemViewCtrl>(Root(), [](Node& parent) -> Node& {
      Node& node = parent.AddChild("Row").Place({}, {150, 150});
      node.Add<BalloonHudItemViewCtrl>().goalTargetText = node.AddChild("Count").Add<Text>();
      return node;
    });
    row->SetData({.enabled = true, .targetType = "balloon_red", .targetValue = 4}, true, 1, false);
    row->GetNode().position = {0, 2000};  // Out of reach, above the screen.
    Node& flights = Root().AddChild("Flights").Stretch();
    flights.Add<BalloonPopCtrl>();
    // The source of the rising balloons: the type, the container and the template are set before
    // the spawner is given the pool.
    auto& pool = flights.Add<IndicatorPoolCtrl>();
    pool.indicatorTypes = IndicatorType::Balloon;
    pool.PoolContainer = flights;
    pool.poolItemTemplate = BuildRisingBalloon;
    Root().AddChild("Spawner").Add<GameMechanicIndicatorSpawnCtrl>().indicatorPools = {pool};
    RunFrames(2);
  }
  std::vector<Handle<BalloonGroupCtrl>> Bunches() const { return Root().FindAll<BalloonGroupCtrl>(); }
  std::vector<Handle<BalloonProgressIndicatorCtrl>> Rising() const {
    // Also finds balloons whose node is inactive, so a test that expects none to rise has to check
    // IsActive and not the size of the list.
    return Root().FindAll<BalloonProgressIndicatorCtrl>();
  }
  std::string Shown() const { return row->goalTargetText->text; }

  // The same object that BalloonState counts into.
  std::shared_ptr<BalloonTargetDataModel> target;
  Handle<BalloonHudItemViewCtrl> row;
};

TEST_F(BalloonViews, ABunchLetsOneGoForEachPopUntilItIsGone) {
  LoadRow({"ca3"});
  ASSERT_EQ(Bunches().size(), 1u);
  EXPECT_EQ(Bunches()[0]->Shown(), 3);

  Clear(0);
  RunSeconds(0.3);
  ASSERT_EQ(Bunches().size(), 1u);
  EXPECT_EQ(Bunches()[0]->Shown(), 2);
  EXPECT_EQ(Shown(), "4");  // Rising, not yet popped.
  ASSERT_EQ(Rising().size(), 1u);
  // Nothing above it to reach, and nobody taps it: it pops on time.
  RunSeconds(1.6);
  EXPECT_EQ(Shown(), "4");
  // The row still read 4 at 0.3 + 1.6 = 1.9 seconds after the clear and has changed by 2.3, so the
  // balloon pops by itself in between.
  RunSeconds(0.4);
  EXPECT_EQ(Shown(), "3");

  // Two more clears take the last two of the three balloons, and the empty bunch is removed, not
  // left showing 0.
  Clear(0);
  Clear(0);
  RunSeconds(0.5);
  EXPECT_TRUE(Bunches().empty());
}

// The rules count both at the clear; the row shows their count only once a balloon pops, by a tap here.
TEST_F(BalloonViews, TwoPoppedByOneClearRiseApartAndTheRowWaitsForAPop) {
  LoadRow({"ca2"});
  Clear(0, 0);  // A row and a column through it.
  EXPECT_EQ(target->CollectedCount, 2);
  RunSeconds(0.5);
  EXPECT_EQ(Shown(), "4");
  auto rising = Rising();
  ASSERT_EQ(rising.size(), 2u);
  EXPECT_NE(rising[0]->GetNode().position, rising[1]->GetNode().position);
  // One pop takes the row from 4 straight to 2. It redraws from the target's count, 4 - 2, and
  // does not subtract one for each pop.
  rising[0]->Pop();
  EXPECT_EQ(Shown(), "2");
  EXPECT_TRUE(Bunches().empty());  // Both of its balloons have gone.
}

TEST_F(BalloonViews, ABalloonWithoutATargetLeavesItsBunchButDoesNotRise) {
  LoadRow({"cb2"});  // Green: no target wants it.
  ASSERT_EQ(Bunches().size(), 1u);
  Clear(0);
  RunSeconds(0.3);
  EXPECT_EQ(Bunches()[0]->Shown(), 1);
  for (const auto& balloon : Rising()) EXPECT_FALSE(balloon->GetNode().IsActive());
  EXPECT_EQ(Shown(), "4");
}

TEST_F(BalloonViews, BunchesSwappedByAPowerUpEachFollowTheirOwnCell) {
  LoadRow({"ca1", "cb3"});
  // Swaps the two values on the balloon layer before the event: 112 stands for three balloons of
  // kind 110, and 100 for a single one of kind 100. The event then has to move the existing
  // bunches, not create new ones, so there are still two at the end.
  grid->SetCellValueForMechanicType(Balloon, 0, 0, 112);
  grid->SetCellValueForMechanicType(Balloon, 0, 1, 100);
  GameEvents::Get().OnRepositionMechanics.Raise({{{0, 0}, {0, 1}}, {{0, 1}, {0, 0}}}, {Balloon});
  for (const auto& bunch : Bunches()) {
    // The bunch's own row and column must have changed along with its place on the screen, since
    // later clears are matched to cells.
    const Vec2i at{bunch->RowIdx(), bunch->ColumnIdx()};
    EXPECT_EQ(bunch->GetNode().WorldPosition(), Tile(at.x, at.y).GetNode().WorldPosition());
    EXPECT_EQ(bunch->Shown(), at == Vec2i(0, 0) ? 3 : 1) << "each keeps its own balloons";
  }
  EXPECT_EQ(Bunches().size(), 2u);
}

TEST_F(BalloonViews, ALevelScreensListShowsEachTargetInTurnAndWhatIsMissing) {
  auto green = std::make_shared<BalloonTargetDataModel>();
  green->balloon = BalloonDataService::GetDataModelFromId("balloon_green");
  green->targetCount = 2;
  BalloonState::SetMultiBalloonTargetDataModels({target, green});
  // Red is met at 4 of 4 and green is still 2 short, so the list has one item of each look.
  target->CollectedCount = 4;

  Node& list = Root().AddChild("List");
  auto& generator = list.Add<BalloonGeneratorCtrl>();
  generator.balloonsContainer = list;
  // Holds the drawing back until DrawEndGameBalloons is called. The items are still created, but
  // at alpha 0.
  generator.spawnImmediately = false;
  generator.balloonItemTemplate = [](Node& parent) -> Node& {
    Node& node = parent.AddChild("Item");
    auto& item = node.Add<BalloonItemViewCtrl>();
    item.image = node.Add<Image>();
    item.txtTarget = node.AddChild("Count").Add<Text>();
    item.tick = node.AddChild("Tick").Add<Image>();
    return node;
  };
  int drawn = 0;
  generator.onBalloonDrawCompleted.Subscribe(list, [&drawn] { ++drawn; });
  RunFrames();
  const auto items = list.FindAll<BalloonItemViewCtrl>();
  ASSERT_EQ(items.size(), 2u);
  // The template adds no Group, so the one read here has to be added while the list is built.
  const auto alpha = [&items](int index) { return items[index]->GetNode().Get<Group>()->alpha; };
  EXPECT_EQ(alpha(0) + alpha(1), 0);

  generator.DrawEndGameBalloons();
  RunFrames();
  EXPECT_EQ(alpha(0), 1);
  EXPECT_EQ(alpha(1), 0);  // A moment after the first.
  RunSeconds(0.2);
  EXPECT_EQ(alpha(1), 1);
  // Raised once for the whole list, not once for each item.
  EXPECT_EQ(drawn, 1);
  const auto text = [&items](int index) { return items[index]->txtTarget->text; };
  EXPECT_EQ(text(0), "");
  EXPECT_TRUE(items[0]->tick->GetNode().IsActive());  // Met, so ticked.
  EXPECT_EQ(text(1), "2");
  EXPECT_FALSE(items[1]->tick->GetNode().IsActive());
  green->CollectedCount = 1;
  // The count was written by hand, so the event is raised by hand too, and the item then shows 2 -
  // 1 = 1.
  green->OnCollected.Raise();
  EXPECT_EQ(text(1), "1");
}

}  // namespace
}  // namespace Testing
