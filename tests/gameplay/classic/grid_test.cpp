/*
 * Follows the board from its text codes to cleared lines: how codes become base values and
 * mechanic layers, which boards are refused, and what a clear does to each mechanic, the score and
 * the counts. The Grid fixture loads a first row and fills up row 0 and column 0, so that one
 * evaluation clears two crossing lines; the corner cell lies on both and is hit twice. Further
 * tests cover the colours and goals of journey levels, the repeated evaluation while things move,
 * and the spawners that react to a new board.
 */
#include "gameplay/classic/grid_codes.h"
#include "gameplay/classic/mechanic_spawners.h"
#include "gameplay/core/collecting.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/mechanics_state.h"
#include "gameplay/mechanics/mechanic_states.h"
#include "gameplay/scoring/score_state.h"
#include "meta/journey/core/journey_state.h"
#include "shared/data/journey.h"
#include "tests/gameplay/mechanics/mechanics_fixture.h"
#include "tests/support/board_test.h"

namespace Testing {
namespace {

using enum MechanicBlockTypes;
using testing::ElementsAre;
using testing::Pair;

struct Grid : BoardTest {
  void LoadCodes(std::vector<std::string> codes) {
    codes.resize(kBoardCells);
    HandleStringGridDataCmd::Execute(codes, *engine, true);
  }
  // Fills what is still empty of the first row and column.
  void FillCorner() {
    // Tile (0, 0) comes up twice, but the second time it is no longer empty. Cells that hold just
    // a mechanic, such as a crate, do not count as empty and keep what they have.
    for (int i = 0; i < kBoardSize; ++i)
      for (GridTileUiCtrl* tile : {&Tile(0, i), &Tile(i, 0)})
        if (tile->IsEmpty()) tile->SetCellValue(1);
  }
  // Reads row 0 alone, where the tests here lay out their mechanics.
  int Layer(MechanicBlockTypes mechanic, int col) const { return Tile(0, col).GetMechanicCellValue(mechanic); }
};

TEST(BlockTypes, AValueShowsItsTopmostMechanic) {
  const std::pair<int, MechanicBlockTypes> cases[] = {
      {0, None},      {8, Normal},      {10, None},  {49, Gem},      {50, Firework}, {63, Multiplier},
      {113, Balloon}, {150, Butterfly}, {209, Vine}, {210, Flower},  {224, Apple},   {225, None},
      {1003, Box},    {3999, Box},      {-3, None},  {4001, Normal}, {4063, None}};
  for (const auto& [value, top] : cases)
    EXPECT_EQ(BlockTypes::GetHighestLayerBlockTypeInCellValue(value), top) << value;
  // None has no bit of its own, so it adds nothing to a mask of flags.
  EXPECT_EQ(BlockTypes::LayerToFlag(None), 0);
  EXPECT_EQ(BlockTypes::LayerToFlag(AppleCrate), 1 << 11);
}

TEST_F(Grid, CodesGiveTheirValuesAndBadOnesGiveZero) {
  // Case and outer spaces do not matter. A balloon's number is stored less one: "cb3" is 100 + 10
  // + 2 = 112, and "ca" without a number is 100. A crate's number is stored as it is but is at
  // least 1, so "oa0" gives 1001. Boxes stop at 3000, even for a number that would overflow an int
  // when multiplied by 1000.
  const std::pair<const char*, int> cases[] = {{"ac", 3},
                                               {" Bb ", 21},
                                               {"cb3", 112},
                                               {"ca", 100},
                                               {"da", 50},
                                               {"ea", 60},
                                               {"fb", 160},
                                               {"ga2", 2000},
                                               {"ga5", 3000},
                                               {"ha", 200},
                                               {"ia", 210},
                                               {"ma", 220},
                                               {"oc5", 1205},
                                               {"oa0", 1001},
                                               {"nb4c", 1 << 21 | 4 << 5 | 3},
                                               {"nb", 1 << 21 | 1 << 5},
                                               {"g", 0},
                                               {"abc", 0},
                                               {"cax", 0},
                                               {"nbc", 0},
                                               {"ja", 0},
                                               {"a!", 0},
                                               {"ga2147483647", 3000}};
  for (const auto& [code, value] : cases) EXPECT_EQ(GetCellIntValueFromStringCodeQry::Execute(code), value) << code;
  EXPECT_TRUE(Logged("boxValue: 5000 is greater than boxMax: 3000, clamping to 3000"));
  EXPECT_TRUE(Logged("cellStrValue: abc has a length of 3 instead of 2"));
}

TEST_F(Grid, ATextGridBecomesBaseAndLayers) {
  LoadCodes({"aa|ga2", "ga2", "bc|ab", "ca2", "da", "empty", "0", "oa3"});
  // The base row shows what is left without the layers: a cell with just a box or a crate has 0,
  // while a balloon or a firework leaves 10. In "bc|ab" the gem's 22 takes the base, and both
  // parts are found in the layers.
  EXPECT_THAT(grid->GetGridCellData()[0], ElementsAre(1, 0, 22, 10, 10, 0, 0, 0));
  EXPECT_EQ(Layer(Box, 1), 2000);
  EXPECT_EQ(Layer(Balloon, 3), 101);
  EXPECT_THAT(grid->GetAllMechanicsForPosition(0, 2), ElementsAre(Normal, Gem));
  EXPECT_FALSE(Tile(0, 7).IsEmpty());

  const CellValueIterator layers = grid->GetCellValueIterator();
  EXPECT_EQ(layers.GetType(0), None);
  // The base value comes first, under the type None, and the layers follow, among them the block's
  // 1 and the box's 2000.
  EXPECT_THAT(layers.GetValuesForCell(0), ElementsAre(1, 1, 0, 0, 0, 2000, 0));
}

TEST_F(Grid, BoardsAndLayersOfTheWrongSizeAreRejected) {
  // The layer with 5 values is dropped on its own; the board and the box layer that came with it
  // are kept.
  engine->SetGridData(Cells({"12"}), {{Gem, std::vector(5, 20)}, {Box, Cells({})}}, true);
  EXPECT_FALSE(grid->HasLayerForMechanic(Gem));

  engine->SetGridData(std::vector(63, 3), {}, true);
  HandleStringGridDataCmd::Execute(std::vector<std::string>(65, "aa"), *engine, true);
  // Neither the board of 63 cells nor the list of 65 codes has replaced anything, so the earlier
  // board still stands with its box layer.
  EXPECT_EQ(grid->GetGridDataAsBuffer(), Cells({"12"}));
  EXPECT_TRUE(grid->HasLayerForMechanic(Box));
  EXPECT_TRUE(Logged("it has 63 cells instead of 64"));
}

TEST_F(Grid, APlacedBoxIsSplitOnlyWhereThereIsABoxLayer) {
  grid->SetCellValueOnly(0, 0, 1020);
  EXPECT_EQ(Tile(0, 0).CellValue(), 1020);

  grid->SetGridDataLayers({{Gem, Cells({})}, {Box, Cells({})}});
  grid->SetCellValueOnly(0, 1, 1020);
  // 1020 is split into a base of 20 and a box of 1000, whereas the gem layer receives the whole
  // 1020. Above, without layers, the base kept all of it.
  EXPECT_EQ(std::tuple(Tile(0, 1).CellValue(), Layer(Gem, 1), Layer(Box, 1)), std::tuple(20, 1020, 1000));
}

TEST_F(Grid, CrossingLinesClearTogetherAndCountByTheLinesColour) {
  // Row 0 and column 0 both lack just the corner, so a single block completes them together. The 5
  // at (7, 7) is on neither line and must survive.
  grid->SetGridData(Cells({".2345671", "1", "1", "1", "1", "1", "1", "1......5"}), false);
  // Count returns a reference to a running count, so it is taken before the block is placed and
  // read afterwards.
  const int &rows = Count(GameEvents::Get().RowCleared), &columns = Count(GameEvents::Get().ColumnCleared);
  Deal({Shape({"3"}), Shape({"1"})});
  Place(0, 0, 0);

  EXPECT_EQ(grid->GetGridDataAsBuffer(), Cells({"", "", "", "", "", "", "", ".......5"}));
  EXPECT_EQ(std::pair(rows, columns), std::pair(1, 1));
  EXPECT_EQ(GameStats::Get().CurrentRound.lineClears, 2);
  EXPECT_EQ(GameStates::Get().MovesContributingToStreakCount, 1);
  // Two lines of 8 share the corner, which makes 15 tiles. All of them count under the colour of
  // the placed block, whatever colours they had.
  EXPECT_THAT(GameStates::Get().CollectedTilesByColor, ElementsAre(Pair("Purple", 15)));
  EXPECT_GT(ScoreState::GetCurrentScore(), 1);
}

TEST_F(Grid, AJourneyLevelsBankColourPaintsItsShapesTheirClearsAndItsBoard) {
  GameStates::Get().SetGameMode(GameModes::Journey);
  auto mechanics = std::make_shared<MechanicsConfigModel>();
  mechanics->colourConfig = std::make_shared<BankColourJourneyConfigDataModel>(BankColourJourneyConfigDataModel{true});
  MechanicsState::SetCurrent(mechanics);
  auto level = std::make_shared<LevelDataModel>();
  level->colourConfig = std::make_shared<BankColourLevelConfigDataModel>(
      BankColourLevelConfigDataModel{.enabled = true, .numberOfColours = 1, .colours = {"Red"}});
  JourneyState::SetCurrentLevelData(level);

  std::vector<ShapeColor> clears;
  GameEvents::Get().RowCleared.Subscribe(*grid, [&](auto&, ShapeColor colour) { clears.push_back(colour); });
  grid->SetGridData(Cells({".2345671"}), false);
  // Dealt now, not from a saved game, whose shapes keep their own colours.
  auto dealt = Shape({"3"});
  dealt->isSavedShape = false;
  Deal({dealt, Shape({"1"})});
  // There is one override for each of the three places in the bank, though just two shapes were
  // dealt. 7 is the block value of Red.
  EXPECT_THAT(bank->bankColourOverrides, ElementsAre(7, 7, 7));
  Place(0, 0, 0);
  EXPECT_THAT(clears, ElementsAre(ShapeColor::Red));
  // The placed block was a 3, which counts as Purple where no bank colour applies. This time the
  // row alone is full, hence 8 tiles.
  EXPECT_THAT(GameStates::Get().CollectedTilesByColor, ElementsAre(Pair("Red", 8)));

  // A level may also paint its starting board in the bank's colour.
  std::vector<std::string> codes{"aa", "ad", "ca2"};
  codes.resize(kBoardCells);
  HandleStringGridDataCmd::Execute(codes, *engine, true, {7, 7, 7});
  EXPECT_THAT(grid->GetGridCellData()[0], ElementsAre(1, 4, 10, 0, 0, 0, 0, 0));
  // JourneyState holds the same level object, so the change works without setting the level again.
  // The blocks 1 and 4 then turn into 7, while the balloon's 10 and the empty cells are left
  // alone.
  level->colourConfig->setStartingGridToBankColor = true;
  HandleStringGridDataCmd::Execute(codes, *engine, true, {7, 7, 7});
  EXPECT_THAT(grid->GetGridCellData()[0], ElementsAre(7, 7, 10, 0, 0, 0, 0, 0));
}

using GoalLayers = MechanicsTest;

// Each enabled goal's mechanic gets its layers where no code made them: a flower level can then plant vines.
TEST_F(GoalLayers, TheLevelsEnabledGoalsGiveTheBoardTheLayersOfTheirMechanics) {
  using Goal = JourneyTest;
  struct Case {
    std::vector<std::string> goals;
    std::vector<MechanicBlockTypes> layers;
  };
  // The disabled apple goal adds no layer, and a flower goal adds the vines as well. Balloon,
  // firework and curtain goals leave the board with the layers of its codes.
  for (const auto& [goals, layers] :
       {Case{{Goal::Goal("flower_rose", 3), Goal::Goal("apple_red", 2, false)}, {Normal, Flower, Vine}},
        {{Goal::Goal("apple_red", 2), Goal::Goal("gem_red", 1), Goal::Goal("butterfly_blue", 1), Goal::Goal("box", 4)},
         {Normal, Flower, Apple, Gem, Butterfly, Box}},
        {{Goal::Goal("balloon_red", 2), Goal::Goal("fireworks", 1), Goal::Goal("curtains", 1)}, {Normal, Flower}},
        // A score goal makes a pure score level.
        {{Goal::Goal("score", 100), Goal::Goal("flower_rose", 3)}, {Normal, Flower}}}) {
    PlayLevel(goals);
    // This row makes the Normal and Flower layers in every case, so whatever else turns up comes
    // from the goals.
    LoadRow({"aa|ia"});
    std::vector<MechanicBlockTypes> made;
    for (const auto& [mechanic, values] : grid->GetGridDataLayers()) {
      made.push_back(mechanic);
      EXPECT_EQ(values.size(), size_t{kBoardCells}) << goals.front();
    }
    // The order counts too: the layers of the codes come first, then those of the goals in the
    // order of the goals.
    EXPECT_EQ(made, layers) << goals.front();
  }

  // A pre-seeded classic board is not the journey level's.
  GameStates::Get().SetGameMode(GameModes::Classic);
  LoadRow({"aa|ia"});
  EXPECT_FALSE(grid->HasLayerForMechanic(Vine));
}

TEST_F(Grid, EachMechanicClearsInItsOwnWay) {
  // Along row 0: two boxes over blocks, a balloon with several hits left, one on its last hit, a
  // firework, a gem, an apple on a vine, and a block with a butterfly and a flower.
  LoadCodes({"ae|ga2", "ae|ga2", "cb4", "ca", "da", "bb", "ma|ha", "ab|fa|ia"});
  FillCorner();
  grid->EvalCellValues();

  // The corner is cleared twice, so its box breaks; what was under a box stays.
  EXPECT_THAT(grid->GetGridCellData()[0], ElementsAre(5, 5, 10, 0, 10, 0, 220, 0));
  // Each hit takes 1000 off a box. The corner's goes from 2000 to 0 over two lines, its
  // neighbour's from 2000 to 1000 over one. The balloon below likewise drops by one, from 113 to
  // 112.
  EXPECT_EQ(std::pair(Layer(Box, 0), Layer(Box, 1)), std::pair(0, 1000));
  EXPECT_EQ(Layer(Balloon, 2), 112);
  EXPECT_EQ(Layer(Vine, 6), 200);
  for (const int col : {3, 5, 7}) EXPECT_TRUE(grid->IsCellEmptyForAllLayers(0, col)) << col;
}

TEST_F(Grid, MultipliersRaiseTheHitsOfTheirLineAndTheScore) {
  const auto scoreOf = [&](int corner) {
    LoadCodes({"", "aa|ga3"});
    // This block is on neither line, so the board does not become empty in either run.
    Tile(7, 7).SetCellValue(1);
    // The corner must be set before FillCorner, which would otherwise put a 1 there.
    Tile(0, 0).SetCellValue(corner);
    FillCorner();
    // The streak starts from zero in both runs, so that they differ in nothing but the corner.
    GameStates::Get().MovesContributingToStreakCount = 0;
    const int before = ScoreState::GetCurrentScore();
    grid->EvalCellValues();
    return ScoreState::GetCurrentScore() - before;
  };
  const int plain = scoreOf(3);
  ASSERT_GT(plain, 0);
  EXPECT_EQ(Layer(Box, 1), 2000);
  // At a crossing it counts on both lines, but once for the score.
  const int& collected = Count(MultiplierEvents::Get().MultiplierCollected);
  EXPECT_EQ(scoreOf(63), 2 * plain);
  // The box loses two hits instead of one, 3000 - 2 * 1000. The multiplier is collected once for
  // each line, yet the score is doubled and not quadrupled.
  EXPECT_EQ(Layer(Box, 1), 1000);
  EXPECT_EQ(collected, 2);
}

TEST_F(Grid, ACrateFillsItsCellAndACurtainBlocksItsLine) {
  LoadCodes({"aa", "aa", "oa3"});
  FillCorner();
  // The cell at (0, 2) holds a crate and no block, and still counts as filled.
  EXPECT_TRUE(grid->IsValidRowClear(0, false));
  Tile(0, 1).IsCoveredByCurtain = true;
  EXPECT_FALSE(grid->IsValidRowClear(0, false));
}

TEST_F(Grid, EvaluatesAgainWhenWhatWasMovingFillsALine) {
  using namespace DynamicGridElements;
  RegisterDynamicGridElementCmd::Execute(DynamicGridElement_Powerup, true);
  // Registrations are counted: with two for the apples, taking one back is not enough, and a full
  // second later there has still been one evaluation. The power-up stays registered to the end
  // without holding anything up, as its name is passed to the routine.
  for (int i = 0; i < 2; ++i) RegisterDynamicGridElementCmd::Execute(DynamicGridElement_Mechanic_Apples, true);
  const int& evaluations = Count(GameEvents::Get().PostGridEval);
  const int& appleCleanUps = Count(AppleEvents::Get().TryCleanUpAppleGrid);  // The apples tidy up after each.
  const Routine routine = grid->EvaluateBoardUntilNoClears({"Powerup"}, 0, 0.5f);
  RunFrames(3);
  FillCorner();
  RegisterDynamicGridElementCmd::Execute(DynamicGridElement_Mechanic_Apples, false);
  RunSeconds(1);
  EXPECT_EQ(evaluations, 1);

  RegisterDynamicGridElementCmd::Execute(DynamicGridElement_Mechanic_Apples, false);
  RunFrames(3);
  // The second evaluation follows within three frames of the last apple registration being taken
  // back.
  EXPECT_EQ(evaluations, 2);
  EXPECT_EQ(appleCleanUps, 2);
  EXPECT_TRUE(grid->IsBoardEmpty());
  EXPECT_FALSE(routine.IsRunning());
}

TEST_F(Grid, SpawnersSeeEveryTileOfANewBoardAndOnlyTheirOwnMoves) {
  struct Spawner : BaseSpecialMechanicSpawnCtrl {
    int tiles = 0, moves = 0;
    void Spawn(GridTileUiCtrl&) override { ++tiles; }
    void OnMechanicsRepositioned(const std::vector<CellPositionChangedDataModel>&) override { ++moves; }
  };
  auto& spawner = Root().Add<Spawner>();
  spawner.MechanicTypes = {Vine, Flower};
  // The empty entry must be passed over without stopping the spawner behind it.
  SpecialMechanicsSpawnerCtrl::Instance()->SpawnCtrls = {nullptr, spawner};

  grid->SetGridData(Cells({}), false);
  // Two boards are set but 64 tiles are seen, so the spawners run for just one of the two values
  // of the flag.
  grid->SetGridData(Cells({}), true);
  GameEvents::Get().OnRepositionMechanics.Raise({}, {Box});
  // One shared type is enough for the spawner to be told, even with an empty list of moves; the
  // Box on its own does not reach it.
  GameEvents::Get().OnRepositionMechanics.Raise({}, {Box, Flower});
  EXPECT_EQ(std::pair(spawner.tiles, spawner.moves), std::pair(64, 1));
}

TEST(BoardQueries, MechanicsAreNamedLooselyAndCellsNeedNoBlock) {
  const std::vector<std::string> names{" Gems", "gem", "Boxs", "Boxes", "Butterflies", " "};
  // Six names give three results: those that match nothing are left out and not returned as None.
  EXPECT_THAT(GetMechanicBlockTypeFromStringQry::Execute(names), ElementsAre(Gem, Gem, Box));

  // A cell is returned if it holds a block or a mechanic. The gem stands at index 3 of a 2 by 2
  // shape, which is row 1, column 1, and has no block under it. The 2 passed at the end comes back
  // as the shape's index.
  const auto cells = GetBaseCellsFromShapesQry::Execute(
      ShapeDTO{.rows = 2, .cols = 2, .shapeData = {{1, 0, 0, 0}}, .shapeMechanicsData = {{{Gem, {0, 0, 0, 21}}}}}, 2);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(std::tuple(cells[1].ShapeIdx(), cells[1].RowIdx(), cells[1].ColIdx()), std::tuple(2, 1, 1));
  EXPECT_THAT(cells[1].MechanicValues, ElementsAre(Pair(Gem, 21)));
}

}  // namespace
}  // namespace Testing
