/*
 * Covers how flowers and vines are shown, moved and counted. The spawner keeps a view for each
 * flower and vine on the board. A collected flower flies to its goal row, throws seeds as it
 * leaves, and the vines planted by the rules appear only where those seeds land. Flights and seeds
 * hold the shared wait for flowers, so paths that skip or cut short a flight must still throw,
 * count and release. Many tests raise the events by hand to look at one stage at a time.
 */
#include "gameplay/mechanics/flowers/flower_views.h"

#include "engine/ui/particles.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/ui_manager.h"
#include "tests/gameplay/mechanics/mechanics_fixture.h"

namespace Testing {
namespace {

using enum MechanicBlockTypes;

// Asks only about the wait for flowers, so curtains or other elements still moving don't affect
// the answer.
bool FlowersBusy() {
  return DynamicGridElementState::SpecificDynamicElementsUpdating(
      {std::string(DynamicGridElements::DynamicGridElement_Mechanic_Flowers.Key)});
}

struct FlowerLooks : AppTest {};

TEST_F(FlowerLooks, ATableWithoutTheValueGivesNothingAndAThemerTakesAVinesSprites) {
  const Sprite vine = Sprite::Find("flowers/vine_rose"), leaf = Sprite::Find("flowers/leaf");
  // The table has one entry, for value 200, with a single animation piece. Any other value finds
  // nothing.
  FlowerLutDataModel lut{.flowers = {{200, vine, {vine}, {leaf}}}};
  EXPECT_FALSE(lut.GetSpriteForCellValue(201));
  EXPECT_TRUE(lut.GetAnimationPieceSpritesForCellValue(211).empty());

  Node& node = Root().AddChild("Vine");
  auto& themer = node.Add<VineThemer>();
  themer.lut = std::make_shared<FlowerLutDataModel>(lut);
  themer.image = node.Add<Image>();
  // One piece more than the table has.
  themer.animPieces = {node.AddChild("Piece").Add<Image>(), node.AddChild("Piece").Add<Image>()};
  themer.leafSystems = {node.AddChild("Leaves").Add<ParticleSystem>()};
  themer.ApplyTheme(200);
  EXPECT_EQ(themer.image->sprite, vine);
  EXPECT_EQ(themer.animPieces[0]->sprite, vine);
  // The spare piece is emptied, not left as it was, so it can't show a sprite of an earlier theme.
  EXPECT_FALSE(themer.animPieces[1]->sprite);
  EXPECT_EQ(themer.leafSystems[0]->settings.sprite, leaf);
  themer.ApplyTheme(209);
  // A value without an entry clears the picture too, so a wrong value shows nothing and not the
  // last vine.
  EXPECT_FALSE(themer.image->sprite);
}

TEST(SeedFlight, TakesItsDistanceAndItsHeightAtItsSpeed) {
  FlowerAnimationConfigDataModel config;
  EXPECT_FLOAT_EQ(SeedFlightSeconds(300, config), 0.8f);
  config.speedInPixelsPerSecond = 0;
  // A speed of zero gives a flight of no length, where a plain division would give an endless one.
  EXPECT_EQ(SeedFlightSeconds(300, config), 0);
}

// The board's own flower and vine views, in a journey with a flower goal.
struct FlowerViews : MechanicsTest {
  // The target ties the goal's name to cell value 210, the one that the flower cells of these
  // tests hold. It is kept as a member so that tests can read its count and raise its landing.
  FlowerViews() {
    PlayLevel({JourneyTest::Goal("flower_rose", 3)});
    target = TargetOf(&FlowerTargetRTO::flower, "flower_rose", 210, 3);
    FlowerState::SetMultiFlowerTargets({target});
    spawner = Scenes::Get().Find<FlowerSpawnCtrl>();
    if (!UiManager::Instance()) Root().AddChild("Ui").Add<UiManager>();
    UiManager::Instance()->GridCtrl = grid;
  }
  // Row 0 from these codes, with both layers.
  void Load(std::vector<std::string> codes) {
    LoadRow(std::move(codes));
    RunFrames(1);
  }
  template <class View>
  View* ViewAt(int row, int col) const {
    // Searches hidden views too, and passes over one that is being destroyed, as its node can
    // still be in the tree until the frame ends. Without that check a removed flower would still
    // be found.
    for (const auto& view : grid->GetNode().GetScene().Root().FindAll<View>(Search::IncludeInactive))
      if (view->tile && view->tile->RowIdx == row && view->tile->ColIdx == col && !view->GetNode().IsBeingDestroyed())
        return view.Get();
    return nullptr;
  }

  std::shared_ptr<FlowerTargetRTO> target;
  Handle<FlowerSpawnCtrl> spawner;
};

TEST_F(FlowerViews, WhatTheBoardLoadsWithIsShownAtOnceAndGoesWithItsCell) {
  Load({"aa|ia", "ha"});
  FlowerViewCtrl* flower = ViewAt<FlowerViewCtrl>(0, 0);
  VineViewCtrl* vine = ViewAt<VineViewCtrl>(0, 1);
  ASSERT_TRUE(flower && vine);
  EXPECT_TRUE(flower->image->IsEnabled());
  EXPECT_EQ(flower->image->sprite, Sprite::Find("flowers/flower_rose"));
  // What is loaded skips the growing animation: the still picture shows and the animated parts are
  // off.
  EXPECT_FALSE(flower->animationRoot->IsActiveSelf());
  EXPECT_TRUE(vine->image->IsEnabled());
  EXPECT_EQ(vine->image->sprite, Sprite::Find("flowers/vine_rose"));
  EXPECT_EQ(vine->GetNode().Parent()->SiblingIndex() + 1, grid->GetNode().SiblingIndex());  // Just under the blocks.

  Tile(0, 0).MechanicCleared.Raise(Flower);
  // The view is removed in answer to the event, and the frame lets its destruction finish.
  RunFrames(1);
  EXPECT_FALSE(ViewAt<FlowerViewCtrl>(0, 0));
  EXPECT_EQ(spawner->spawnedFlowers.size(), 0u);
}

TEST_F(FlowerViews, AFlowerViewTravelsWithItsBlock) {
  Load({"aa|ia", "ha"});
  FlowerViewCtrl* flower = ViewAt<FlowerViewCtrl>(0, 0);
  ASSERT_TRUE(flower);
  // The cells are changed first and the spawner told afterwards, as the view takes its new place
  // from a tile that already holds the flower.
  Tile(0, 0).ClearMechanicCell(Flower);
  Tile(0, 0).SetCellValue(0);
  Tile(0, 3).SetCellValue(1);
  Tile(0, 3).SetMechanicCellValue(Flower, 210);
  spawner->OnMechanicsRepositioned({{.originalPosition = {0, 0}, .currentPosition = {0, 3}}});
  // The same view, not a new one made at the target, so nothing sprouts again after a move.
  EXPECT_EQ(ViewAt<FlowerViewCtrl>(0, 3), flower);
  EXPECT_EQ(flower->GetNode().position, UiHelpers::GetRelativeCellPosition(Tile(0, 3), *flower->GetNode().Parent()));
  EXPECT_TRUE(flower->image->IsEnabled());
  EXPECT_TRUE(ViewAt<VineViewCtrl>(0, 1));  // A vine stays where it is.
}

// Each flower grown by one placement sprouts a tenth of a second after the one before it.
TEST_F(FlowerViews, FlowersGrownByOnePlacementSproutInTurn) {
  Load({"aa|ha"});
  FlowerViewCtrl& flower = Instantiate<FlowerViewCtrl>(*spawner->flowerContainer, spawner->flowerTemplate);
  // The tile needs its flower value before Init, which dresses the view from the tile.
  Tile(0, 0).SetMechanicCellValue(Flower, 210);
  // The last argument is the place in the turn, counted from 0, so 2 waits 0.2 s: nothing at 0.15
  // s, sprouting at 0.25 s.
  flower.Init(Tile(0, 0), *spawner, true, 2);
  EXPECT_FALSE(flower.image->IsEnabled());
  RunSeconds(0.15);
  EXPECT_FALSE(flower.animationRoot->IsActiveSelf());
  RunSeconds(0.1);
  EXPECT_TRUE(flower.animationRoot->IsActiveSelf());
  RunSeconds(1);
  EXPECT_FALSE(flower.IsGrowing());
  // At the end the still picture replaces the animated parts, so the two are never left on
  // together.
  EXPECT_TRUE(flower.image->IsEnabled());
  EXPECT_FALSE(flower.animationRoot->IsActiveSelf());
}

TEST_F(FlowerViews, AVineUnderACurtainIsHiddenUntilItsRowIsUncovered) {
  Load({"ha|na1", "ha|na1"});
  VineViewCtrl* vine = ViewAt<VineViewCtrl>(0, 0);
  ASSERT_TRUE(vine);
  EXPECT_FALSE(vine->image->IsEnabled());
  CurtainCtrl& curtain = *Scenes::Get().Find<CurtainSpawnCtrl>()->Curtains().at('a');
  // Empties the curtain without a delivery. The cells must take over the new goal before a row is
  // revealed, or they would still count as curtain.
  curtain.Goal = 0;
  curtain.UpdateCurtainCellsToGoal();
  CurtainEvents::Get().CurtainRowCleared.Raise(curtain, 1);  // Another row.
  EXPECT_FALSE(vine->image->IsEnabled());
  // Unlike the raised event above, this uncovers the tiles of row 0 as well as announcing them.
  curtain.SetRowAsRevealed(0);
  EXPECT_TRUE(vine->image->IsEnabled());
}

// Seeds leave one after the other, and each vine is shown when its seed lands; nothing waits once all have.
TEST_F(FlowerViews, ACollectedFlowersSeedsShowItsVinesWhereTheyLand) {
  Load({"aa|ia"});
  const Cell cell{0, 0, 1};
  Clear(0);
  ASSERT_EQ(target->CollectedCount, 1);
  RunFrames(2);  // The vines are planted a frame after the collection.
  std::vector<std::pair<int, int>> planted;
  // Notes where the rules planted vines before any seed is thrown, so the views can be compared
  // with the board's data and not with a fixed pattern.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      if (Tile(row, col).IsVineCell()) planted.emplace_back(row, col);
  ASSERT_FALSE(planted.empty());

  FlowerEvents::Get().FlowerIndicatorSpawned.Raise(target, cell);
  EXPECT_TRUE(FlowersBusy());
  // The cells are already vines for the rules, but have no view until their seed arrives.
  for (const auto& [row, col] : planted) EXPECT_FALSE(ViewAt<VineViewCtrl>(row, col));
  RunSeconds(2);
  for (const auto& [row, col] : planted) {
    const VineViewCtrl* vine = ViewAt<VineViewCtrl>(row, col);
    ASSERT_TRUE(vine) << row << "," << col;
    EXPECT_TRUE(vine->image->IsEnabled());
  }
  EXPECT_FALSE(FlowersBusy());
}

// A flight that cannot land on a row still throws the seeds, and its landing is counted and ends the wait.
TEST_F(FlowerViews, AFlowerWithoutARowStillFliesAndThrowsItsSeeds) {
  Load({"aa|ia"});
  Node& container = Root().AddChild("Indicators");
  auto& indicator = Instantiate<FlowerProgressIndicatorCtrl>(container, [](Node& parent) -> Node& {
    Node& node = parent.AddChild("Flower").Place({}, {100, 100});
    auto& mover = node.Add<LevelGoalArcMoveCtrl>();
    mover.arcMoveData = {.Duration = 0.5f, .UseSpeedInsteadOfDuration = false};
    node.Add<FlowerProgressIndicatorCtrl>().arcMoveCtrl = mover;
    return node;
  });
  const int& thrown = Count(FlowerEvents::Get().FlowerIndicatorSpawned);
  int landed = 0;
  target->OnCollected.Subscribe(*grid, [&landed] { ++landed; });
  // One wait is registered for the flight, as its landing will end one.
  DynamicGridElementState::RegisterUpdatingDynamicGridElement(DynamicGridElements::DynamicGridElement_Mechanic_Flowers);
  indicator.Spawn({300, 300}, target, container, Cell{0, 0, 1});
  RunSeconds(0.1);
  EXPECT_EQ(thrown, 0);
  RunSeconds(0.15);
  // The seeds go when the flower leaves, between 0.1 and 0.25 s. Half a second of flight then
  // brings the landing before 0.85 s.
  EXPECT_EQ(thrown, 1);
  EXPECT_EQ(landed, 0);
  RunSeconds(0.6);
  EXPECT_EQ(landed, 1);
  // With no row to aim at, the flight ends at the origin of its container.
  EXPECT_LT(glm::length(indicator.GetNode().position), 1);  // The container's origin.
  EXPECT_FALSE(FlowersBusy());

  // Taken back before it could leave: the seeds go and the row counts all the same.
  indicator.Spawn({300, 300}, target, container, Cell{0, 0, 1});
  DynamicGridElementState::RegisterUpdatingDynamicGridElement(DynamicGridElements::DynamicGridElement_Mechanic_Flowers);
  // Switched off before its delay has passed, so both the throw and the landing are made up for in
  // this call, and each total rises by one.
  indicator.GetNode().SetActive(false);
  EXPECT_EQ(std::pair(thrown, landed), std::pair(2, 2));
  EXPECT_FALSE(FlowersBusy());
}

// A flower whose flight cannot start (its pool is spent) or is taken back on the way lands all the same: its seeds are
// thrown, its row counts it, and the board no longer waits for flowers.
TEST_F(FlowerViews, AFlightThatCannotStartOrIsTakenBackStillLandsAndFreesTheBoard) {
  Load({"aa|ia"});
  // The last argument limits the pool to one flower, so a second collected at the same time has
  // nothing to fly with.
  GoalRowAndPool<FlowerHudItemViewCtrl>(
      "flower_rose", 3, IndicatorType::Flower,
      [](Node& node, LevelGoalArcMoveCtrl& mover) { node.Add<FlowerProgressIndicatorCtrl>().arcMoveCtrl = mover; }, 1);
  const int& thrown = Count(FlowerEvents::Get().FlowerIndicatorSpawned);
  int landed = 0;
  target->OnCollected.Subscribe(*grid, [&landed] { ++landed; });
  const auto collect = [this] { FlowerEvents::Get().FlowerCollected.Raise(target, Cell{0, 0, 1}); };

  collect();
  collect();
  EXPECT_TRUE(FlowersBusy());
  RunSeconds(0.25);  // The second finds the pool's one flower in the air.
  // This landing belongs to the second flower, which counts without a flight while the first is
  // still in the air.
  EXPECT_EQ(landed, 1);
  const auto flights = Root().FindAll<FlowerProgressIndicatorCtrl>();
  ASSERT_EQ(flights.size(), 1u);
  // Takes the first flower back in mid-flight. It had already left and thrown its seeds, so only
  // its landing is still owed.
  flights[0]->GetNode().SetActive(false);
  EXPECT_EQ(std::pair(thrown, landed), std::pair(2, 2));
  RunSeconds(3);                                          // The seeds land.
  EXPECT_EQ(std::pair(thrown, landed), std::pair(2, 2));  // Neither lands twice.
  EXPECT_FALSE(FlowersBusy());
}

TEST_F(FlowerViews, TheGoalRowCountsAFlowerWhenItLands) {
  Load({"aa|ia"});
  auto& row = Instantiate<FlowerHudItemViewCtrl>(Root(), [](Node& parent) -> Node& {
    Node& node = parent.AddChild("Row").Place({}, {150, 150});
    auto& item = node.Add<FlowerHudItemViewCtrl>();
    item.goalTargetText = node.AddChild("Count").Add<Text>();
    item.image = node.AddChild("Image").Add<Image>();
    return node;
  });
  // The goal's type is in upper case and the target's name in lower case, and they must still
  // match.
  row.SetData({.enabled = true, .targetType = "FLOWER_ROSE", .targetValue = 3}, true, 1, false);
  EXPECT_EQ(row.goalTargetText->text, "3");
  EXPECT_EQ(row.image->sprite, Sprite::Find("flowers/flower_rose"));
  target->CollectedCount = 1;
  // Raising the count alone doesn't touch the row. It changes when the landing is announced.
  EXPECT_EQ(row.goalTargetText->text, "3");
  LandFlower(target, Cell{0, 0, 1});
  EXPECT_EQ(row.goalTargetText->text, "2");
  target->CollectedCount = 3;
  // One landing takes the number from 2 to nothing, because the row works out 3 - 3 from the
  // target's count and doesn't subtract one for each landing.
  target->OnCollected.Raise();
  EXPECT_EQ(row.goalTargetText->text, "");
}

}  // namespace
}  // namespace Testing
