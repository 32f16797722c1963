#include "gameplay/session/layered/gameplay_runtime.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/core/mechanics_state.h"
#include "gameplay/powerups/board/shuffle_result.h"
#include "gameplay/presentation/visuals/visual_layer.h"
#include "gameplay/session/layered/ground_truth_checker.h"
#include "tests/gameplay/session/layered/recorded_games.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;
using enum MechanicBlockTypes;

ShapeDTO Shape(int cols, int rows, std::vector<int> cells) {
  ShapeDTO shape;
  shape.cols = cols;
  shape.rows = rows;
  shape.shapeColor = ShapeColor::Green;
  shape.shapeData = std::move(cells);
  return shape;
}

std::vector<int> Board(std::initializer_list<std::pair<int, int>> cells) {
  std::vector<int> values(64);
  for (const auto [cell, value] : cells) values[cell] = value;
  return values;
}

// A shuffle's result that moves the tiles of one cell, (row, column) to (row, column).
std::shared_ptr<ShufflePowerupResultsDataModel> Shuffle(Vec2i from, Vec2i to) {
  ModifiableBoardDataModel board{BoardAndLayersData{}};
  board.movedNonEmptyCells = {{from, to}};
  return std::make_shared<ShufflePowerupResultsDataModel>(std::move(board));
}

GameplayRuntime& Disabled(GameplayRuntime& runtime) {
  runtime.SetEnabled(false);
  return runtime;
}

struct GameplayRuntimeTest : AppTest {
  // On a node, which hosts its routines as in the game; disabled, so that only the test steps its frames.
  GameplayRuntime& runtime = Disabled(Root().Add<GameplayRuntime>());
};

// The runtime needs no view, and its frame step idles before the first board; a question about a board that is not
// there yet fails.
TEST_F(GameplayRuntimeTest, TheFrameStepIdlesBeforeTheFirstBoard) {
  EXPECT_FALSE(runtime.IsBoardEmpty());
  EXPECT_FALSE(runtime.IsMechanicPresent(Normal));
  runtime.FrameStep({0.016f, "N", true});
  EXPECT_EQ(runtime.TryGetBoardFacade(), nullptr);
  EXPECT_THROW(runtime.SetDraggedFigure(FigureId{1}), std::logic_error);
  EXPECT_THROW(runtime.GetStreakInfo(), std::logic_error);
  EXPECT_THROW(runtime.GetNumberOfOpenCells(), std::logic_error);
  EXPECT_THROW(runtime.IsTilePresent(0, 0, Normal), std::logic_error);
  EXPECT_THROW(runtime.GetTileCountOfType(Normal), std::logic_error);
  EXPECT_THROW(runtime.GetGridDimensions(), std::logic_error);
  EXPECT_THROW(runtime.GetCellValueIterator(), std::logic_error);
  EXPECT_THROW(runtime.NEW_EnumerateTilesOfType(Normal), std::logic_error);
  EXPECT_THROW(runtime.CanMechanicAppear(Normal), std::logic_error);
}

TEST_F(GameplayRuntimeTest, ASavedScoreAndStreakCountForTheNextBoardOnly) {
  const CompatibleSave save{340, 2, 1, 3, 4};
  runtime.LoadSave(save);
  runtime.StartNewGame();
  EXPECT_TRUE(runtime.IsBoardEmpty());
  EXPECT_EQ(runtime.GetGridDimensions(), Vec2i(8, 8));
  EXPECT_EQ(runtime.GetSave(), save);
  runtime.StartNewGame();
  EXPECT_EQ(runtime.GetSave(), CompatibleSave{});
}

// The base layer gives the blocks; a Normal entry among the layers is not copied but shows in the lookup.
TEST_F(GameplayRuntimeTest, TheIntegerViewsGiveBackTheBoardThatWasSetUp) {
  runtime.SetGridData(Board({{0, 3}, {9, 5}}), {}, true);
  EXPECT_TRUE(runtime.IsMechanicPresent(Normal));
  EXPECT_FALSE(runtime.IsMechanicPresent(Gem));
  EXPECT_TRUE(runtime.GetSpecialLayerCellValuesAsLookup().empty());
  const BoardGrid grid = runtime.GetBaseLayerCellValues();
  EXPECT_EQ(grid[0][0], 3);
  EXPECT_EQ(grid[1][1], 5);
  EXPECT_EQ(runtime.GetNumberOfOpenCells(), 62);
  EXPECT_TRUE(runtime.IsTilePresent(1, 1, Normal));
  const CellValueIterator iterator = runtime.GetCellValueIterator();
  EXPECT_EQ(iterator.Layers, 1);
  EXPECT_EQ(iterator.GetCellValue(0, 9), 5);

  MechanicMap<std::vector<int>> layers;
  layers.insert_or_assign(Normal, Board({{5, 7}}));
  layers.insert_or_assign(Gem, Board({{9, 22}}));
  runtime.SetGridData(Board({{0, 3}, {9, 22}}), layers, false);
  const auto lookup = runtime.GetSpecialLayerCellValuesAsLookup();
  EXPECT_EQ(lookup.size(), 2u);
  EXPECT_EQ(lookup.at(Gem)[1][1], 22);
  EXPECT_EQ(runtime.GetBaseLayerCellValues()[0][5], 0);
  EXPECT_EQ(runtime.GetBaseLayerCellValues()[1][1], 22);
  EXPECT_TRUE(runtime.IsMechanicPresent(Gem));
  EXPECT_TRUE(runtime.CanMechanicAppear(Gem));
  EXPECT_FALSE(runtime.CanMechanicAppear(Curtain));
}

// A move through the engine interface, and its messages gone by the end of the frame.
TEST_F(GameplayRuntimeTest, AFigureDealtAndDroppedMakesTheMove) {
  std::vector<int> base(64);
  for (int x = 0; x < 6; ++x) base[56 + x] = 4;
  runtime.SetGridData(base, {}, true);
  runtime.AddNewFigure(FigureId{3}, Shape(2, 1, {1, 1}));
  EXPECT_TRUE(runtime.CanPlaceFigure(FigureId{3}, 6, 7));
  EXPECT_FALSE(runtime.CanPlaceFigure(FigureId{3}, 7, 7));
  EXPECT_THROW(runtime.CanPlaceFigure(FigureId{4}, 0, 0), std::logic_error);
  runtime.SetDraggedFigure(FigureId{3});
  EXPECT_FALSE(runtime.UpdateFigurePlacementIntent(FigureId{3}, 7, 7, false));
  EXPECT_TRUE(runtime.UpdateFigurePlacementIntent(FigureId{3}, 6, 7, true));
  EXPECT_TRUE(runtime.IsBoardEmpty());
  EXPECT_GT(runtime.GetSave().Score, 0);
  EXPECT_FALSE(runtime.Funnel().Enumerate().empty());
  runtime.FrameStep({});
  EXPECT_TRUE(runtime.Funnel().Enumerate().empty());
}

// The live runtime and a check-only shadow live side by side; only the shadow applies a result for checking.
TEST_F(GameplayRuntimeTest, TwoRuntimesKeepTheirOwnGames) {
  GameplayRuntime shadow({}, true);
  runtime.SetGridData(Board({{0, 3}}), {}, true);
  shadow.SetGridData(Board({{0, 3}}), {}, true);
  const auto shuffle = Shuffle({0, 0}, {4, 4});
  runtime.UseShufflePowerupForChecking(shuffle);
  shadow.UseShufflePowerupForChecking(shuffle);
  EXPECT_TRUE(runtime.IsTilePresent(0, 0, Normal));
  EXPECT_FALSE(shadow.IsTilePresent(0, 0, Normal));
  EXPECT_TRUE(shadow.IsTilePresent(4, 4, Normal));
}

// Each kind's tiles take the mechanics' settings loaded when the runtime starts, and their defaults before any are;
// settings loaded later reach only a later runtime.
TEST_F(GameplayRuntimeTest, ItsTilesTakeTheMechanicsSettingsInForceWhenItStarts) {
  const auto archetypesOf = [](GameplayRuntime& started) -> const TileArchetypes& {
    started.SetGridData(Board({}), {}, true);
    return started.TryGetBoardFacade()->GetTileArchetypes();
  };
  const TileArchetypes& first = archetypesOf(runtime);
  EXPECT_EQ(first.Get(Butterfly).MovementSpeed, 600);
  EXPECT_EQ(first.Get(Flower).TileSpawnsFromClear.at(0).MaxCountOnBoard, 10);
  EXPECT_TRUE(first.Get(Flower).TileSpawnsFromClear.at(0).SpawnProbabilities);

  auto mechanics = std::make_shared<MechanicsConfigModel>();
  mechanics->butterflyConfig = std::make_shared<ButterflyMechanicDataModel>();
  mechanics->butterflyConfig->butterflySpeed = 250;
  mechanics->butterflyConfig->butterflyMoveDelayInBanks = 3;
  mechanics->flowerConfig = std::make_shared<FlowerConfigDataModel>();
  mechanics->flowerConfig->enabled = false;
  mechanics->flowerConfig->maxOnScreen = 4;
  MechanicsState::SetCurrent(mechanics);

  const TileArchetypes& later = archetypesOf(Disabled(Root().Add<GameplayRuntime>()));
  EXPECT_EQ(later.Get(Butterfly).MovementSpeed, 250);
  EXPECT_EQ(later.Get(Butterfly).MovementCooldownInBanks, 3);
  EXPECT_EQ(later.Get(Flower).TileSpawnsFromClear.at(0).MaxCountOnBoard, 4);
  EXPECT_FALSE(later.Get(Flower).TileSpawnsFromClear.at(0).SpawnProbabilities);
  EXPECT_EQ(archetypesOf(runtime).Get(Butterfly).MovementSpeed, 600);
}

// Only a recording runtime keeps its messages, each with its moment.
TEST_F(GameplayRuntimeTest, ARecordingRuntimeKeepsEveryMessage) {
  GameplayRuntime recorder({}, true, RecordingMode::Visual);
  recorder.StartNewGame();
  recorder.FrameStep({0.5f});
  runtime.StartNewGame();
  runtime.FrameStep({0.5f});
  const VisualReplayData* record = recorder.TryGetLatestReplayData();
  ASSERT_NE(record, nullptr);
  ASSERT_FALSE(record->Messages.empty());
  EXPECT_EQ(record->Messages.size(), record->Timings.size());
  EXPECT_TRUE(std::holds_alternative<Messages::Initialize>(*record->Messages.front()));
  EXPECT_TRUE(runtime.TryGetLatestReplayData()->Messages.empty());
}

TEST_F(GameplayRuntimeTest, APowerUpRoutineEndsWhenItsTaggedSequenceHasPlayed) {
  runtime.SetGridData(Board({{0, 3}}), {}, true);
  const Routine routine = runtime.HandleShufflePowerupResultRoutine(Shuffle({0, 0}, {0, 1}));
  RunFrames(2);
  EXPECT_TRUE(runtime.IsTilePresent(1, 0, Normal));
  EXPECT_TRUE(routine.IsRunning());
  // A second one while the first waits applies its result and ends at once.
  const Routine second = runtime.HandleShufflePowerupResultRoutine(Shuffle({0, 1}, {0, 2}));
  EXPECT_TRUE(runtime.IsTilePresent(2, 0, Normal));
  EXPECT_FALSE(second.IsRunning());
  runtime.FrameStep({});
  RunFrames(2);
  EXPECT_FALSE(routine.IsRunning());
}

// Once a game has been played, playing it again rents every array of every move from what the arenas took back.
TEST_F(GameplayRuntimeTest, InSteadyStateAMoveRentsNoNewArray) {
  const RecordedGame game = RecordBotGames(1, 60).front();
  PlayOn(runtime, game);
  const int warm = runtime.ArraysAllocated();
  EXPECT_GT(warm, 0);
  PlayOn(runtime, game);
  EXPECT_EQ(runtime.ArraysAllocated(), warm);
}

// The view as the scene gives it: a board-sized node with its containers, configured by the runtime.
Visuals::VisualLayer& AddView(Node& parent) {
  Node& node = parent.AddChild("View").Place({}, Vec2(8 * 128));
  auto& view = node.Add<Visuals::VisualLayer>();
  view.gridT = node;
  for (Handle<Node>* field :
       {&view.underTilesT, &view.tilesInactiveT, &view.tilesGroundedT, &view.landingIndicatorsT, &view.tilesFlyingT})
    *field = node.AddChild("Container").Stretch();
  view.tilePoolInactiveT = node.AddChild("Pool").SetActive(false);
  return view;
}

TEST_F(GameplayRuntimeTest, AViewPlaysEachFramesMessagesAndAnswersForTheBoardsGeometry) {
  Visuals::VisualLayer& view = AddView(Root());
  runtime.visualLayer = view;
  EXPECT_EQ(runtime.GetCellSize(), Vec2());  // Before the first board.
  runtime.SetGridData(Board({{0, 3}}), {}, true);
  const auto step = [&] {
    RunFrames(1);
    runtime.FrameStep({1.f / 60});
  };
  step();
  EXPECT_EQ(runtime.GetCellSize(), Vec2(128));
  EXPECT_EQ(runtime.GetGridWorldRect(), view.GetNode().WorldRect());
  EXPECT_EQ(view.EnteredTiles().size(), 1u);
  EXPECT_TRUE(runtime.Funnel().Enumerate().empty());

  // A row of seven beside the block clears it: the move's clips play, and the runtime says so until they end.
  runtime.AddNewFigure(FigureId{1}, Shape(7, 1, std::vector<int>(7, 1)));
  runtime.SetDraggedFigure(FigureId{1});
  ASSERT_TRUE(runtime.UpdateFigurePlacementIntent(FigureId{1}, 1, 0, true));
  step();
  EXPECT_TRUE(runtime.AreAnimationsPlaying());
  for (int frame = 0; frame < 600 && runtime.AreAnimationsPlaying(); ++frame) step();
  EXPECT_FALSE(runtime.AreAnimationsPlaying());
  EXPECT_TRUE(runtime.IsBoardEmpty());
  EXPECT_TRUE(view.EnteredTiles().empty());
}

TEST_F(GameplayRuntimeTest, OnlyTheLayeredRuntimeInPlayIsTheNewGameplay) {
  EXPECT_FALSE(IGameplayCompatibility::NewGameplay());
  IGameplayCompatibility::Instance() = runtime;
  EXPECT_TRUE(IGameplayCompatibility::NewGameplay());
  IGameplayCompatibility::Instance() = Root().Add<CombinedGameplayRuntimeWithOldSystemAsGroundTruth>();
  EXPECT_FALSE(IGameplayCompatibility::NewGameplay());
  IGameplayCompatibility::Instance() = nullptr;
}

}  // namespace
}  // namespace Testing
