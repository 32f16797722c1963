/*
 * Plays the flights of cells' pictures over the board, as when a power-up moves them, and checks
 * that the views lying on the cells follow. The CellMovement fixture gives the board's movement
 * controller a half-second config and notes the clock time of starts and finishes. A test either
 * calls MoveCells and runs the frames itself, or goes through PowerUp, which plays the flight,
 * puts the pictures back, moves the data and tells the spawners. Places are (row, column) pairs,
 * so x is the row, and a cell's index in a list of codes is row * 8 + column.
 */
#include "gameplay/classic/cell_movement.h"

#include "engine/core/time.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/classic/mechanic_spawners.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/mechanics/apples/apple_fall.h"
#include "gameplay/mechanics/apples/apple_views.h"
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/balloons/balloon_views.h"
#include "gameplay/mechanics/boxes/box_views.h"
#include "gameplay/mechanics/butterflies/butterflies.h"
#include "gameplay/mechanics/flowers/flower_views.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "tests/gameplay/mechanics/mechanics_fixture.h"

namespace Testing {
namespace {

using enum MechanicBlockTypes;
using Moves = std::vector<CellPositionChangedDataModel>;

CellPositionChangedDataModel Move(Vec2i from, Vec2i to) { return {from, to}; }

// The new places have rows 5, 2, 2, 0 and columns 1, 6, 3, 3, so either key leaves a tie for the
// other to break. With columns first and both directions descending, column 6 leads, then column 3
// with row 2 before row 0, and column 1 comes last.
TEST(CellMovementOrder, SortsByTheNewPlacesInTheDirectionsThatTheSettingsGive) {
  const Moves moves{Move({0, 0}, {5, 1}), Move({0, 1}, {2, 6}), Move({0, 2}, {2, 3}), Move({0, 3}, {0, 3})};
  const struct {
    bool rowFirst, rowDescending, columnDescending;
    std::vector<Vec2i> order;
  } cases[] = {
      {true, false, false, {{0, 3}, {2, 3}, {2, 6}, {5, 1}}},  // Row by row from row 0, columns ascending within.
      {true, true, false, {{5, 1}, {2, 3}, {2, 6}, {0, 3}}},   {true, false, true, {{0, 3}, {2, 6}, {2, 3}, {5, 1}}},
      {false, false, false, {{5, 1}, {0, 3}, {2, 3}, {2, 6}}},  // Column by column; rows break the tie of column 3.
      {false, true, true, {{2, 6}, {2, 3}, {0, 3}, {5, 1}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(fmt::format("{} {} {}", test.rowFirst, test.rowDescending, test.columnDescending));
    std::vector<CellPositionMovementDataModel> prepared;
    for (const auto& move : moves) prepared.push_back({.positions = move});
    SortCellMovements(prepared, {.orderCells = true,
                                 .rowFirst = test.rowFirst,
                                 .rowDescending = test.rowDescending,
                                 .columnDescending = test.columnDescending});
    std::vector<Vec2i> order;
    for (const auto& move : prepared) order.push_back(move.positions.currentPosition);
    EXPECT_EQ(order, test.order);
  }
}

// The board of the game, whose tiles carry their movement controllers, and a power-up's way of moving cells: the
// pictures first, then the data, as the pictures go back to their own tiles, then the spawners are told.
struct CellMovement : MechanicsTest {
  // The listeners hang on this config's start and finish actions. A plain copy of the config
  // shares those actions, so a test that flies with a changed copy still fills starts and
  // finishes.
  CellMovement() {
    movement = Root().Find<GridCellMovementCtrl>();
    auto settings = std::make_shared<CellMovementConfig>();
    settings->cellMovementTime = 0.5f;
    settings->cellMovementCurve = Curve::Linear(0, 1);
    // The curve's value comes on top of a scale of 1: halfway through the flight 0.35 makes the
    // picture about 1.35 times its size, and the closing 0 brings it back to exactly 1.
    settings->cellScaleCurve = Curve::Through({{0, 0}, {0.5f, 0.35f}, {1, 0}});
    settings->showShadow = true;
    config = settings;
    movement->config = config;
    Listen(config->startFinishActions->OnStart, starts);
    Listen(config->startFinishActions->OnFinish, finishes);
  }
  // The callback keeps a reference to the vector, so it must outlive the subscription; the
  // fixture's own members are passed here.
  void Listen(Event<>& event, std::vector<double>& times) {
    event.Subscribe(*grid, [&times] { times.push_back(Time::Get().now); });
  }
  // Codes fill the board row by row. A short list is padded with "0", an empty cell, because a
  // list that does not have one code for each cell is rejected.
  void Load(std::vector<std::string> codes) {
    codes.resize(kBoardCells, "0");
    HandleStringGridDataCmd::Execute(codes, *engine, true);
  }
  // Carries each moved cell's value and layers to its new place, all read before any is written. Vines, curtains and
  // crates stay where they are.
  void MoveData(const Moves& moves) const {
    auto layers = grid->GetGridDataLayers();
    // The layers were copied out of the grid, so erasing here just leaves these three out of the
    // move and takes nothing off the board.
    for (const MechanicBlockTypes staying : {Vine, Curtain, AppleCrate}) layers.erase(staying);
    std::vector<std::pair<int, MechanicMap<int>>> carried;
    for (const auto& move : moves) {
      const int row = move.originalPosition.x, col = move.originalPosition.y;
      MechanicMap<int> values;
      for (const auto& [mechanic, layer] : layers)
        values[mechanic] = grid->GetValueOfCellForMechanicType(mechanic, row, col);
      carried.emplace_back(Tile(row, col).CellValue(), std::move(values));
      // A source is emptied as soon as it is read, and no target is written until the second loop.
      // So two cells may swap places, or one may move onto another's old place, without either
      // value being lost.
      grid->SetCellValueOnly(row, col, 0);
      for (const auto& [mechanic, layer] : layers) grid->SetCellValueForMechanicType(mechanic, row, col, 0);
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
      const int row = moves[i].currentPosition.x, col = moves[i].currentPosition.y;
      grid->SetCellValueOnly(row, col, carried[i].first);
      for (const auto& [mechanic, value] : carried[i].second)
        grid->SetCellValueForMechanicType(mechanic, row, col, value);
    }
  }
  void PowerUp(const Moves& moves, const std::vector<MechanicBlockTypes>& mechanics,
               const std::function<void()>& midway = {}) {
    // The flight lasts 0.5 seconds, so after 0.25 the midway callback sees the pictures halfway,
    // still off their own tiles.
    const Routine played = movement->MoveCells(moves, mechanics);
    RunSeconds(0.25);
    if (midway) midway();
    // The limit on frames turns a routine that does not end into a failed check below instead of
    // an endless loop.
    for (int frame = 0; frame < 600 && played.IsRunning(); ++frame) RunFrames();
    // A failed ASSERT leaves PowerUp alone and not the test that called it: the data then stays
    // where it was, while the caller's own checks still run.
    ASSERT_FALSE(played.IsRunning());
    for (const auto& row : grid->GridCells)
      for (const auto& tile : row) tile->GetNode().Get<GridTileUiMovementCtrl>()->ResetPosition();
    MoveData(moves);
    // Raised after the data has moved, so that listeners find the new values in the cells. The
    // mechanics decide which spawners are told.
    GameEvents::Get().OnRepositionMechanics.Raise(moves, mechanics);
  }
  // The pointer is followed without a check, so the tile must carry a movement controller.
  GridTileUiMovementCtrl& MovementOf(int row, int col) const {
    return *Tile(row, col).GetNode().Get<GridTileUiMovementCtrl>();
  }

  Handle<GridCellMovementCtrl> movement;
  // Held as const because the controller shares it. To change a setting, a test copies the config,
  // edits the copy and hands that to the controller before it calls MoveCells.
  std::shared_ptr<const CellMovementConfig> config;
  std::vector<double> starts, finishes;
};

// World positions are compared throughout, since the picture changes its parent during the flight
// and local positions would not be comparable.
TEST_F(CellMovement, APictureFliesAlongItsCurvesAndEndsOverTheNewCellUnderItsOwnTile) {
  Load({"ab"});
  GridTileUiMovementCtrl& from = MovementOf(0, 0);
  Node& picture = from.MovementTarget();
  Node& tileNode = Tile(0, 0).GetNode();
  const Vec2 start = tileNode.WorldPosition(), end = Tile(2, 4).GetNode().WorldPosition();
  int overall = 0;
  movement->overallStartFinishActions.OnFinish.Subscribe(*grid, [&overall] { ++overall; });

  const Routine played = movement->MoveCells({Move({0, 0}, {2, 4})}, {});
  EXPECT_EQ(picture.Parent(), movement->sortOrderParentCanvas.Get());  // Drawn above the board meanwhile.
  RunSeconds(0.25);
  const float along = (picture.WorldPosition() - start).x / (end - start).x;
  // A quarter of a second out of half a second on a linear curve is 0.5 of the way; the tolerance
  // leaves room for the length of a frame. The next check wants the same share in y, which makes
  // the path a straight line.
  EXPECT_NEAR(along, 0.5f, 0.05f);
  EXPECT_NEAR((picture.WorldPosition() - start).y / (end - start).y, along, 1e-3f);
  EXPECT_GT(picture.scale.x, 1.25f);
  EXPECT_FLOAT_EQ(from.shadow->color.a, 0.2f);
  EXPECT_GT(from.shadow->GetNode().position.x, 15);
  EXPECT_FLOAT_EQ(from.shadow->GetNode().position.y, -from.shadow->GetNode().position.x);

  // Together with the first 0.25 seconds this makes 0.65, past the end of the 0.5 second flight.
  RunSeconds(0.4);
  EXPECT_FALSE(played.IsRunning());
  EXPECT_EQ(picture.Parent(), &tileNode);
  // The picture belongs to its old tile again but still lies over the new cell. It stays there
  // until ResetPosition, so the block does not seem to jump back before the data has moved.
  EXPECT_EQ(picture.WorldPosition(), end);
  EXPECT_EQ(picture.scale, Vec2(1));
  EXPECT_EQ(from.shadow->color.a, 0);
  EXPECT_EQ(starts.size(), 1u);
  EXPECT_EQ(finishes.size(), 1u);
  EXPECT_EQ(overall, 1);

  from.ResetPosition();  // As the power-up does once the board is redrawn.
  EXPECT_EQ(picture.WorldPosition(), start);
}

TEST_F(CellMovement, WithoutADurationEveryPictureJumpsAtOnce) {
  auto settings = std::make_shared<CellMovementConfig>(*config);
  settings->cellMovementTime = 0;
  movement->config = settings;
  Load({"ab", "ac"});
  // No frame runs between this call and the checks on the pictures, so the jumps must happen
  // inside MoveCells itself. The routine is given one more frame to end.
  const Routine played = movement->MoveCells({Move({0, 0}, {3, 3}), Move({0, 1}, {7, 7})}, {});
  EXPECT_EQ(MovementOf(0, 0).MovementTarget().WorldPosition(), Tile(3, 3).GetNode().WorldPosition());
  EXPECT_EQ(MovementOf(0, 1).MovementTarget().WorldPosition(), Tile(7, 7).GetNode().WorldPosition());
  EXPECT_EQ(MovementOf(0, 1).MovementTarget().scale, Vec2(1));
  RunFrames();
  EXPECT_FALSE(played.IsRunning());
}

TEST_F(CellMovement, ABatchWaitsBetweenRowsAndCellsAsItsSettingsSay) {
  // The waits add up from move to move: 0.2 seconds between cells starts the three moves at 0, 0.2
  // and 0.4. The wait before the movement counts once for the whole batch, so all three then start
  // at 0.3.
  const struct {
    float betweenRows, betweenCells, before;
    std::vector<double> starts;  // After the batch began.
  } cases[] = {
      {0.1f, 0, 0, {0, 0, 0.1}},  // Rows 2, 2 and 5: one wait, before the third move.
      {0, 0.2f, 0, {0, 0.2, 0.4}},
      {0, 0, 0.3f, {0.3, 0.3, 0.3}},
  };
  for (const auto& test : cases) {
    auto settings = std::make_shared<CellMovementConfig>(*config);
    // Fresh actions for each case. The copied config would otherwise share those that the
    // constructor listens to, and with the Listen below each start would be noted twice.
    settings->startFinishActions = std::make_shared<StartFinishActionsDataModel>();
    settings->delayBetweenRows = test.betweenRows;
    settings->delayBetweenCells = test.betweenCells;
    settings->delayBeforeMovement = test.before;
    movement->config = settings;
    starts.clear();
    const double began = Time::Get().now;
    Listen(settings->startFinishActions->OnStart, starts);
    const Routine played = movement->MoveCells({Move({0, 0}, {2, 0}), Move({0, 1}, {2, 1}), Move({0, 2}, {5, 1})}, {});
    // Two seconds are enough for the slowest case, whose last flight starts at 0.4 and ends at
    // 0.9.
    RunSeconds(2);
    EXPECT_FALSE(played.IsRunning());
    ASSERT_EQ(starts.size(), test.starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - began, test.starts[i], 0.02) << i;
  }
}

TEST_F(CellMovement, AButterflyStartsFollowingItsCellAtTheMomentItsTileMoves) {
  Load({"ab|fb"});
  std::vector<std::tuple<Vec2i, Vec2i, float, double>> flights;
  ButterflyEvents::Get().TriggerFlyButterflyToMovementTargetCell.Subscribe(
      *grid, [&](const CellPositionChangedDataModel& move, GridTileUiCtrl& target, float seconds) {
        flights.emplace_back(move.currentPosition, Vec2i(target.RowIdx, target.ColIdx), seconds, Time::Get().now);
      });
  PowerUp({Move({0, 0}, {4, 4})}, {Butterfly});
  ASSERT_EQ(flights.size(), 1u);
  // The clock times are compared exactly, so the butterfly's event has to come at the very moment
  // its tile starts. The tile handed over is the one at the new cell, and the seconds passed on
  // are 0.25, although the cell's own flight takes 0.5.
  EXPECT_EQ(flights[0], std::tuple(Vec2i(4, 4), Vec2i(4, 4), 0.25f, starts.at(0)));
}

// A spawner that records what the tiles hand it, and keeps one view on the cell at (0, 1).
struct RecordingSpawner : BaseSpecialMechanicSpawnCtrl {
  RecordingSpawner() { MechanicTypes = {Box}; }
  // Called with the tile's controller when the flight starts and with null when it ends. This
  // spawner ignores the null call and leaves its view on the picture, which lets the test look for
  // it there afterwards.
  void ReparentMechanic(GridTileUiMovementCtrl* movement, int row, int col) override {
    handed.emplace_back(movement != nullptr, row, col);
    if (movement && row == 0 && col == 1) movement->ReparentMechanic(Box, view.Get());
  }
  void OnMechanicsRepositioned(const std::vector<CellPositionChangedDataModel>& changes) override {
    repositioned += std::ssize(changes);
  }

  Handle<Node> view;
  std::vector<std::tuple<bool, int, int>> handed;
  int repositioned = 0;
};

TEST_F(CellMovement, EachSpawnerCarriesItsViewsWithTheTilesAndHearsOfTheMoveAfterwards) {
  GameStates::Get().SetGameMode(GameModes::Journey);
  auto apple = std::make_shared<AppleDataModel>();
  // The same number as the value of the code "ma", which puts the apple on the board below.
  apple->imageLutIdx = 220;
  apple->guid = "apple_red";
  AppleState::SetMultiTargets({std::make_shared<AppleTargetRTO>(3, apple)});
  AppleState::ResetValues();
  auto* spawners = SpecialMechanicsSpawnerCtrl::Instance();
  ASSERT_TRUE(spawners);
  auto& recorder = grid->GetNode().Add<RecordingSpawner>();
  recorder.view = Root().AddChild("BoxView");
  spawners->SpawnCtrls.push_back(recorder);
  std::vector<std::string> codes(kBoardCells, "0");
  // Index 9 is (1, 1), where the vine lies; 30 is (3, 6), the apple's cell; 38 is the block right
  // below the apple.
  codes[0] = "ab", codes[1] = "ab|ga1", codes[9] = "hb", codes[30] = "ma", codes[38] = "aa";
  Load(codes);
  GridCtrl::Layers layers = grid->GetGridDataLayers();
  // None of the codes holds a flower, so the layer is added by hand to give the vine a place to
  // grow one. try_emplace would leave an existing layer as it is.
  layers.try_emplace(Flower, std::vector<int>(kBoardCells));
  grid->SetGridDataLayers(std::move(layers));
  const auto apples = [&] {
    std::vector<int> cells;
    for (const auto& [index, apple] : Scenes::Get().Find<AppleSpawnCtrl>()->appleGridManagerCtrl->Apples())
      cells.push_back(index);
    return cells;
  };
  ASSERT_THAT(apples(), testing::ElementsAre(30));

  // A block onto the vine, the box elsewhere, and the apple off its block.
  PowerUp({Move({0, 0}, {1, 1}), Move({0, 1}, {0, 5}), Move({3, 6}, {2, 2})}, {Box, Flower, Apple});
  // All three cells are handed over before any is given back, and a spawner hears of every moved
  // cell, not just of those that hold its own mechanic.
  EXPECT_THAT(recorder.handed,
              testing::ElementsAre(std::tuple(true, 0, 0), std::tuple(true, 0, 1), std::tuple(true, 3, 6),
                                   std::tuple(false, 0, 0), std::tuple(false, 0, 1), std::tuple(false, 3, 6)));
  EXPECT_TRUE(recorder.view->IsWithin(MovementOf(0, 1).MovementTarget()));  // It rode on the moving picture.
  EXPECT_EQ(recorder.repositioned, 3);
  EXPECT_EQ(Tile(1, 1).GetMechanicCellValue(Flower), 211);  // The vine under the landed block grew.
  EXPECT_THAT(apples(), testing::ElementsAre(18));          // The apple went with its cell.
}

// What lies on a moving block rides on its picture, above the board, and comes back to its own container over the
// block's new cell.
TEST_F(CellMovement, TheViewsOnAMovedBlockRideOnItsPictureAndComeBackOverItsNewCell) {
  PlayLevel(
      {JourneyTest::Goal("balloon_red", 3), JourneyTest::Goal("apple_red", 3), JourneyTest::Goal("flower_rose", 3)});
  auto apple = std::make_shared<AppleDataModel>();
  apple->imageLutIdx = 220;
  apple->guid = "apple_red";
  AppleState::SetMultiTargets({std::make_shared<AppleTargetRTO>(3, apple)});
  std::vector<std::string> codes(kBoardCells, "0");
  codes[0] = "ab|ga2", codes[1] = "ca3", codes[2] = "aa|ia", codes[30] = "ma", codes[38] = "aa";
  Load(codes);
  RunFrames(1);
  auto& apples = *Scenes::Get().Find<AppleSpawnCtrl>()->appleGridManagerCtrl;
  ASSERT_TRUE(apples.Apples().contains(30));
  struct Ridden {
    Handle<Node> view;
    Vec2i from, to;
    Handle<Node> home;
  };
  const auto* bunch = Root().Find<BalloonGroupCtrl>();
  const auto* flower = Root().Find<FlowerViewCtrl>();
  // Stops the test before the views below are dereferenced.
  ASSERT_TRUE(Tile(0, 0).boxView && bunch && flower);
  std::vector<Ridden> views{{Tile(0, 0).boxView, {0, 0}, {5, 0}},
                            {bunch->GetNode(), {0, 1}, {5, 1}},
                            {flower->GetNode(), {0, 2}, {5, 2}},
                            {apples.Apples().at(30)._movementCtrl->GetNode(), {3, 6}, {2, 2}}};
  // The parents must be noted before the flight, during which the views hang under the pictures.
  for (Ridden& each : views) each.home = *each.view->Parent();
  ASSERT_EQ(views[0].home.Get(), BoxSpawnCtrl::Instance()->boxesContainer.Get());

  Moves moves;
  for (const Ridden& each : views) moves.push_back(Move(each.from, each.to));
  // Box is not among the mechanics named here, yet the view of the box has to ride on its picture
  // like the others.
  PowerUp(moves, {Balloon, Flower, Apple}, [&] {
    for (const Ridden& each : views) {
      SCOPED_TRACE(each.view->name);
      Node& picture = MovementOf(each.from.x, each.from.y).MovementTarget();
      EXPECT_TRUE(each.view->IsWithin(picture));
      EXPECT_TRUE(picture.IsWithin(*movement->sortOrderParentCanvas));
    }
  });
  views[0].view = Tile(5, 0).boxView;  // The cell that holds the box now has its crate; the carried one has gone.
  for (const Ridden& each : views) {
    ASSERT_TRUE(each.view);
    SCOPED_TRACE(each.view->name);
    EXPECT_EQ(each.view->Parent(), each.home.Get());
    // Having the old parent back is not enough: the view must also lie within one unit of the tile
    // it moved to. For the apple that is (2, 2), index 18.
    const Vec2 offset = each.view->WorldPosition() - Tile(each.to.x, each.to.y).GetNode().WorldPosition();
    EXPECT_LT(glm::length(offset), 1);
  }
  EXPECT_TRUE(apples.Apples().contains(18));
}

}  // namespace
}  // namespace Testing
