/*
 * Follows butterflies through the states of their views on the real board: resting, flying in,
 * warning, hopping, being covered and leaving for the goal display. The fixture wants a single
 * yellow butterfly, so a test that needs a second one raises the target first. Tests load row 0,
 * run two frames so that the views appear, and then drive them by placing single blocks or raising
 * game events. A view and the butterfly layer must agree: a cell is taken in the layer as soon as
 * a butterfly heads for it, and freed when it leaves.
 */
#include "gameplay/mechanics/butterflies/butterfly_ctrl.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/mechanics_state.h"
#include "gameplay/core/powerups_gameplay_state.h"
#include "gameplay/mechanics/butterflies/butterflies.h"
#include "gameplay/mechanics/butterflies/butterflies_ctrl.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "kit/core/test_hooks.h"
#include "shared/data/mechanic_configs.h"
#include "shared/debug/debug_options.h"
#include "shared/shell/debug_config.h"
#include "tests/gameplay/mechanics/mechanics_fixture.h"

namespace Testing {
namespace {

using enum MechanicBlockTypes;

// The butterflies of the real board, on a level that wants one yellow butterfly and so lets none fly in beside the one
// its grid holds.
struct ButterflyViews : MechanicsTest {
  ButterflyViews() {
    GameStates::Get().SetGameMode(GameModes::Journey);
    ButterflyState::SetMultiGoalTarget({yellow});
  }
  // Replaces the whole config, so it has to run before the board is loaded or a block is placed
  // under the new settings.
  static void Configure(const std::function<void(ButterflyMechanicDataModel&)>& change) {
    auto config = std::make_shared<MechanicsConfigModel>();
    config->butterflyConfig = std::make_shared<ButterflyMechanicDataModel>();
    change(*config->butterflyConfig);
    MechanicsState::SetCurrent(config);
  }
  static std::vector<Handle<ButterflyCtrl>> Views() { return Scenes::Get().FindAll<ButterflyCtrl>(); }
  // Asks for the type of the current state, so a state derived from State would match as well. The
  // const_cast is there for StateMachine, which is called on a non-const object.
  template <class State>
  static bool In(const ButterflyCtrl& butterfly) {
    return dynamic_cast<const State*>(const_cast<ButterflyCtrl&>(butterfly).StateMachine()->Current());
  }
  // Single blocks, three a bank, placed one after another from row 4 on, away from every line.
  void PlaceSingles(int count, std::string colour = "1") {
    // placed_ runs on over several calls, so a second call continues the same bank. The fifth
    // block has placed_ at 4 and comes from slot 1 to row 4, column 4. The tests place five at
    // most, which leaves row 4 unfilled.
    for (int i = 0; i < count; ++i) {
      // A new bank is dealt only after three blocks, so a colour given in the middle of a bank has
      // no effect until the next one.
      if (placed_ % 3 == 0) Deal({Shape({colour}), Shape({colour}), Shape({colour})});
      Place(placed_ % 3, 4 + placed_ / kBoardSize, placed_ % kBoardSize);
      ++placed_;
      // Gives the views time to react to this block before the next is placed.
      RunFrames(2);
    }
  }
  // True while butterflies are reported as still moving on the grid.
  static bool Settling() {
    return DynamicGridElementState::SpecificDynamicElementsUpdating(
        {std::string(DynamicGridElements::DynamicGridElement_Mechanic_Butterflies.Key)});
  }

  std::shared_ptr<ButterflyTargetDataModel> yellow =
      TargetOf(&ButterflyTargetDataModel::butterfly, "butterfly_yellow", 160, 1);
  int placed_ = 0;
};

TEST_F(ButterflyViews, AButterflyOfTheGridRestsOnItsCellWhileAllTheLevelWantsLive) {
  LoadRow({"ab|fb", "ab", "ab", "ab"});
  RunFrames(2);
  const auto views = Views();
  ASSERT_EQ(views.size(), 1u);
  EXPECT_TRUE(In<ButterflyIdleState>(*views[0]));
  EXPECT_EQ(views[0]->GetNode().WorldPosition(), Tile(0, 0).GetNode().WorldPosition());
  EXPECT_EQ(views[0]->TargetCell(), &Tile(0, 0));
  EXPECT_EQ(Layer(Butterfly, 0, 0), 160);
  // A block is placed to give a new butterfly the chance to enter; with 1 wanted and 1 live, none
  // does.
  PlaceSingles(1);
  EXPECT_EQ(Views().size(), 1u);
}

TEST_F(ButterflyViews, ANewButterflyFliesInFromBeyondASideToItsCellAndLandsThere) {
  // The curve is flat at 1, so a butterfly enters on the move whenever the target leaves room.
  // Raising the target to 2 makes that room.
  Configure([](ButterflyMechanicDataModel& config) { config.probabilities = {Curve::Linear(1, 1)}; });
  yellow->targetCount = 2;
  LoadRow({"ab|fb", "ab", "ab", "ab"});
  PlaceSingles(1);
  auto views = Views();
  ASSERT_EQ(views.size(), 2u);
  // The order of the views is not relied on: the newcomer is the one whose target is not the
  // loaded butterfly's cell.
  ButterflyCtrl& flying = *views[views[0]->TargetCell() == &Tile(0, 0) ? 1 : 0];
  EXPECT_TRUE(In<ButterflyMoveToTargetState>(flying));
  EXPECT_GT(std::abs(flying.GetNode().position.x), kScreenSize.x / 2);
  GridTileUiCtrl& cell = *flying.TargetCell();
  // The cell is taken in the layer while the butterfly is still beyond the edge of the screen, so
  // no other can choose it.
  EXPECT_EQ(cell.GetMechanicCellValue(Butterfly), 160);
  EXPECT_TRUE(Settling());

  RunSeconds(4);
  EXPECT_TRUE(In<ButterflyIdleState>(flying));
  EXPECT_EQ(flying.GetNode().WorldPosition(), cell.GetNode().WorldPosition());
  EXPECT_FALSE(Settling());
}

TEST_F(ButterflyViews, FliesFasterWhileAPowerupRuns) {
  Configure([](ButterflyMechanicDataModel& config) { config.probabilities = {Curve::Linear(1, 1)}; });
  yellow->targetCount = 2;
  LoadRow({"ab|fb", "ab", "ab", "ab"});
  // Set before the block is placed, so the powerup is already running when the flight begins.
  PowerupsGameplayState::Get().ActivePowerup = std::make_shared<BasePowerupConfig>();
  PlaceSingles(1);
  auto views = Views();
  ASSERT_EQ(views.size(), 2u);
  ButterflyCtrl& flying = *views[views[0]->TargetCell() == &Tile(0, 0) ? 1 : 0];
  // 900 units a second, where it would fly 600.
  const float distance = glm::distance(flying.GetNode().WorldPosition(), flying.TargetCellPosition());
  RunSeconds(distance / 900 + 0.05);
  EXPECT_TRUE(In<ButterflyLandingState>(flying));
}

struct HopCase {
  std::string name;
  // A delay of -1 switches that kind of counting off, so each case uses just one of the two.
  int moves, banks;
  int warnsAfter;  // Placed shapes; it hops on the next.
};

struct ButterflyHops : ButterflyViews, testing::WithParamInterface<HopCase> {};

TEST_P(ButterflyHops, WarnsOneShapeBeforeItHopsToAFreeCell) {
  Configure([](ButterflyMechanicDataModel& config) {
    config.butterflyMoveDelayInMoves = GetParam().moves;
    config.butterflyMoveDelayInBanks = GetParam().banks;
  });
  LoadRow({"ab|fb", "ab", "ab", "ab"});
  RunFrames(2);
  ButterflyCtrl& butterfly = *Views().at(0);
  // With a delay of 1 this places nothing, as the butterfly already warns from the start. With a
  // bank of three it warns after the second block.
  PlaceSingles(GetParam().warnsAfter);
  EXPECT_TRUE(In<ButterflyWillMoveNextTurnState>(butterfly));
  PlaceSingles(1);
  // The hop has begun, so even with a delay of 1 it is in flight here and not yet warning again.
  EXPECT_FALSE(In<ButterflyWillMoveNextTurnState>(butterfly));
  EXPECT_NE(butterfly.TargetCell(), &Tile(0, 0));
  EXPECT_EQ(Layer(Butterfly, 0, 0), 0);  // The old cell is free again.
  EXPECT_EQ(butterfly.TargetCell()->GetMechanicCellValue(Butterfly), 160);
}

INSTANTIATE_TEST_SUITE_P(Delays, ButterflyHops,
                         testing::Values(HopCase{"EveryFifthShape", 5, -1, 4}, HopCase{"EveryShape", 1, -1, 0},
                                         HopCase{"OnTheLastShapeOfEachBank", -1, 1, 2}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ButterflyViews, ABankDelayOfTwoWaitsForTheLastShapeOfTheNextBank) {
  Configure([](ButterflyMechanicDataModel& config) {
    config.butterflyMoveDelayInMoves = -1;
    config.butterflyMoveDelayInBanks = 2;
  });
  LoadRow({"ab|fb", "ab", "ab", "ab"});
  RunFrames(2);
  ButterflyCtrl& butterfly = *Views().at(0);
  // Two banks are six blocks, so the warning belongs after the fifth; after the fourth it must
  // still rest.
  PlaceSingles(4);
  EXPECT_TRUE(In<ButterflyIdleState>(butterfly));
  PlaceSingles(1);
  EXPECT_TRUE(In<ButterflyWillMoveNextTurnState>(butterfly));
}

TEST_F(ButterflyViews, AWarningButterflyWithoutAFreeCellKeepsWarning) {
  Configure([](ButterflyMechanicDataModel& config) { config.butterflyMoveDelayInMoves = 1; });
  // The neighbour is the only cell it could hop to, and that is taken away below before the block
  // that calls for the hop.
  LoadRow({"ab|fb", "ab"});
  RunFrames(2);
  ButterflyCtrl& butterfly = *Views().at(0);
  ASSERT_TRUE(In<ButterflyWillMoveNextTurnState>(butterfly));
  Tile(0, 1).SetCellValue(8);  // Gold, as the placed block: no landing place.
  PlaceSingles(1, "8");
  EXPECT_TRUE(In<ButterflyWillMoveNextTurnState>(butterfly));
  // The failed hop leaves it on its own cell, ready to try again.
  EXPECT_EQ(butterfly.TargetCell(), &Tile(0, 0));
}

// The rules count a butterfly as its cell is cleared; its row only when it arrives, once however often it was counted.
TEST_F(ButterflyViews, AButterflyCountedTwiceFliesToTheGoalDisplayOnce) {
  // Above the 2 counted below, so the goal is not met while the butterfly flies.
  yellow->targetCount = 3;
  LoadRow({"ab|fb", "ab"});
  RunFrames(2);
  // A handle turns false once its object is gone, which the last check needs; a plain reference
  // would dangle there.
  const Handle<ButterflyCtrl> butterfly = Views().at(0);
  int arrived = 0;
  yellow->OnCollected.Subscribe(*grid, [&arrived] { ++arrived; });
  // The cell is followed by the place in the leaving order, here 0, and by the number of hits, 2.
  AddButterflyCollectedCmd::Execute({0, 0, Value(0, 0)}, 0, 2);
  EXPECT_EQ(yellow->CollectedCount, 2);
  EXPECT_TRUE(In<ButterflyFlyToHudState>(*butterfly));
  // It lets go of its cell and drops out of the live count at once, long before it arrives.
  EXPECT_FALSE(butterfly->TargetCellIsValid());
  EXPECT_EQ(Scenes::Get().Find<ButterfliesCtrl>()->GetTotalSpawnedCount(), 0);
  RunSeconds(0.2);
  EXPECT_EQ(arrived, 0);
  RunSeconds(4);
  EXPECT_EQ(arrived, 1);
  EXPECT_FALSE(butterfly);  // Gone once its trail faded.
}

TEST_F(ButterflyViews, ButterfliesOfOneMoveLeaveOneAfterAnother) {
  yellow->targetCount = 2;
  LoadRow({"ab|fb", "ab", "ab|fb"});
  RunFrames(2);
  std::map<int, Handle<ButterflyCtrl>> byColumn;
  // The views are sorted by column first, because a collected butterfly no longer has a valid
  // target cell.
  for (const auto& view : Views()) byColumn[view->TargetCell()->ColIdx] = view;
  AddButterflyCollectedCmd::Execute({0, 0, Value(0, 0)}, 0, 1);
  AddButterflyCollectedCmd::Execute({0, 2, Value(0, 2)}, 1, 1);
  // The second one starts between 0.06 and 0.16 seconds, and the growing scale shows that a
  // butterfly has set off.
  RunSeconds(0.06);
  EXPECT_GT(byColumn[0]->scaleTweenRoot->scale.x, 1);
  EXPECT_EQ(byColumn[2]->scaleTweenRoot->scale.x, 1);
  RunSeconds(0.1);
  EXPECT_GT(byColumn[2]->scaleTweenRoot->scale.x, 1);
}

TEST_F(ButterflyViews, ARestoredButterflyUnderACurtainShowsOnceItsRowIsUncovered) {
  GridCtrl::Layers layers;
  layers[Butterfly] = std::vector<int>(kBoardCells);
  layers[Curtain] = std::vector<int>(kBoardCells);
  layers[Butterfly][0] = 160;
  layers[Curtain][0] = EncodeCurtainCellValue::Execute('a', 3, 0);
  std::vector<int> cells(kBoardCells);
  cells[0] = cells[1] = 2;
  // The layers go in before the blocks, so the views find butterfly and curtain already there when
  // they are made.
  grid->SetGridDataLayers(layers);
  grid->SetGridData(cells, false);
  RunFrames(2);
  ButterflyCtrl& butterfly = *Views().at(0);
  EXPECT_TRUE(In<ButterflyCoveredByCurtainState>(butterfly));
  EXPECT_FALSE(butterfly.scaleTweenRoot->IsActiveSelf());

  // Needed only as the sender of the events; the cover itself is the value in the curtain layer.
  CurtainCtrl& curtain = grid->GetNode().AddChild("Curtain").Add<CurtainCtrl>();
  CurtainEvents::Get().CurtainRowCleared.Raise(curtain, 0);  // Still covered.
  EXPECT_TRUE(In<ButterflyCoveredByCurtainState>(butterfly));
  grid->SetCellValueForMechanicType(Curtain, 0, 0, 0);
  // The cell is uncovered by now, but the event names row 1, and a butterfly listens for its own
  // row.
  CurtainEvents::Get().CurtainRowCleared.Raise(curtain, 1);
  EXPECT_TRUE(In<ButterflyCoveredByCurtainState>(butterfly));
  CurtainEvents::Get().CurtainRowCleared.Raise(curtain, 0);
  EXPECT_TRUE(In<ButterflyIdleState>(butterfly));
  EXPECT_TRUE(butterfly.scaleTweenRoot->IsActiveSelf());
}

// As a shuffle reports it: the layer already holds the moved values, and each butterfly follows its own cell.
TEST_F(ButterflyViews, ButterfliesFollowTheCellsThatAPowerupMoves) {
  yellow->targetCount = 2;
  LoadRow({"ab|fb", "ab", "ab|fb", "ab"});
  RunFrames(2);
  std::map<int, Handle<ButterflyCtrl>> byColumn;
  for (const auto& view : Views()) byColumn[view->TargetCell()->ColIdx] = view;
  // Both butterflies are of one kind, so the layer reads the same after the swap and needs no
  // change here. The pairs apply together: the one moved from column 0 to 2 must not be sent back
  // by the second pair.
  GameEvents::Get().OnRepositionMechanics.Raise({{{0, 0}, {0, 2}}, {{0, 2}, {0, 0}}}, {Butterfly});
  EXPECT_EQ(byColumn[0]->TargetCell(), &Tile(0, 2));
  EXPECT_EQ(byColumn[2]->TargetCell(), &Tile(0, 0));
  EXPECT_EQ(byColumn[0]->GetNode().WorldPosition(), Tile(0, 2).GetNode().WorldPosition());
  EXPECT_TRUE(In<ButterflyIdleState>(*byColumn[0]));

  // A cell carried along on the way: the butterfly flies after it, and keeps its own cell.
  ButterflyEvents::Get().TriggerFlyButterflyToMovementTargetCell.Raise({{0, 0}, {0, 3}}, Tile(0, 3), 0.25f);
  // After the swap the butterfly first seen in column 2 sits on cell (0, 0), where the movement
  // starts.
  ButterflyCtrl& follower = *byColumn[2];
  EXPECT_TRUE(In<ButterflyLaunchingState>(follower));
  RunSeconds(3);
  EXPECT_TRUE(In<ButterflyIdleState>(follower));
  EXPECT_EQ(follower.GetNode().WorldPosition(), Tile(0, 3).GetNode().WorldPosition());
  EXPECT_EQ(follower.TargetCell(), &Tile(0, 0));
}

TEST_F(ButterflyViews, InADebugInstallItsTextNamesItsKindAndStateWhileTheOptionIsOn) {
  // The text needs both a debug install and the option, so the install is set up before the views
  // are made.
  Corvane::AltTesterHelper::SetRemoteConfigOverrides(R"({"debug": {"enabled": true}})");
  const auto config = std::make_shared<LightweightDebugConfig>();
  DebugState::Get().DebugConfig = config;
  LoadRow({"ab|fb", "ab"});
  RunFrames(2);
  const ButterflyCtrl& butterfly = *Views().at(0);
  EXPECT_EQ(butterfly.debugText->text, "160: Idle");
  config->SetValue(InvisibleHandDebugCategory::ShowDebugNames, false);
  // No frame runs in between: the change of the option itself rewrites the text.
  EXPECT_EQ(butterfly.debugText->text, "");

  // Once the install is no longer a debug one, the text written before goes.
  config->SetValue(InvisibleHandDebugCategory::ShowDebugNames, true);
  EXPECT_EQ(butterfly.debugText->text, "160: Idle");
  Corvane::AltTesterHelper::SetRemoteConfigOverrides(R"({"debug": {"enabled": false}})");
  // The option stays on, so the empty text below is due to the install alone.
  config->SetValue(InvisibleHandDebugCategory::ShowDebugNames, true);
  EXPECT_EQ(butterfly.debugText->text, "");
}

}  // namespace
}  // namespace Testing
