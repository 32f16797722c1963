/*
 * Checks which rows and columns count as full, which layers a placed figure fills and which values
 * debug placements pick. Boards are described as cell values for each layer, and the factory turns
 * them into a state. Clears then runs the detection on that state's filled and obscured masks and
 * returns the full lines together with the cells they clear. The detection reads the masks and
 * leaves the board as it was.
 */
#include "gameplay/logic/layered/clear_detection.h"

#include "gameplay/core/block_types.h"
#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/logic/layered/game_state_factory.h"
#include "tests/gameplay/logic/layered/layered_fixture.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;
using namespace Kestrel::Layered::BoardLogic;
using enum MechanicBlockTypes;

struct ClearDetectionTest : AppTest {
  std::shared_ptr<const TileArchetypes> archetypes = StandardArchetypes();

  // A board whose layers hold these cell values.
  GameState Board(const std::vector<std::pair<MechanicBlockTypes, std::vector<std::pair<int, int>>>>& layers) {
    std::vector<CellValue> values(64 * 12);
    std::vector<MechanicBlockTypes> present;
    for (const auto& [type, cells] : layers) {
      present.push_back(type);
      // Values lie layer after layer, 64 to a layer, so cell 7 of layer 2 is at 7 + 128 = 135. A
      // later pair for the same cell replaces the earlier one.
      for (const auto& [cell, value] : cells) values[cell + 64 * archetypes->GetLayer(type).value] = {value};
    }
    return GameStateFactory::Create({}, true, 8, 8, archetypes, values, present, {});
  }
  static std::vector<std::pair<int, int>> Row(int y, int value = 1) {
    std::vector<std::pair<int, int>> cells;
    for (int x = 0; x < 8; ++x) cells.emplace_back(y * 8 + x, value);
    return cells;
  }
  // Passes the obscured mask beside the filled one, since a covered cell can keep its row from
  // clearing even when it is filled.
  std::pair<std::vector<SequenceClear>, std::vector<CellClear>> Clears(const GameState& state) const {
    std::pair<std::vector<SequenceClear>, std::vector<CellClear>> found;
    OverlapClearableCells(*archetypes, 8, 8, state.FilledCells, state.ObscuredCells,
                          archetypes->GetLayersWhichContributeToClears(), found.first, found.second);
    return found;
  }
};

TEST_F(ClearDetectionTest, AFullRowAndAFullColumnClearRowFirstSharingTheirCell) {
  const auto [rows, cells] = Clears(Board({{Normal, Row(3)}}));
  EXPECT_EQ(rows, (std::vector<SequenceClear>{{ClearType::Horizontal, 3}}));
  ASSERT_EQ(cells.size(), 8u);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(cells[x], (CellClear{0, CellPosition{24 + x}}));

  auto column = Row(3);
  // Column 5 crosses row 3 at cell 3 * 8 + 5 = 29. That cell takes the value 2 from here, which
  // changes nothing about its being filled.
  for (int y = 0; y < 8; ++y) column.emplace_back(y * 8 + 5, 2);
  const auto [both, crossing] = Clears(Board({{Normal, column}}));
  EXPECT_EQ(both, (std::vector<SequenceClear>{{ClearType::Horizontal, 3}, {ClearType::Vertical, 5}}));
  // The shared cell is listed once for the row and once for the column, so code that walks this
  // list meets it twice.
  EXPECT_EQ(std::ranges::count(crossing, CellPosition{29}, &CellClear::Position), 2);
}

TEST_F(ClearDetectionTest, WhatACellHoldsDecidesWhetherItsRowCounts) {
  auto row = Row(0);
  row.pop_back();  // Cell 7 holds something else.
  // Tells whether any line clears once the extra layers join the row of seven blocks. The row goes
  // in front, and a second Normal entry adds its cells to it, because Board writes cell by cell.
  const auto clears = [&](const std::vector<std::pair<MechanicBlockTypes, std::vector<std::pair<int, int>>>>& extra) {
    auto layers = extra;
    layers.insert(layers.begin(), {Normal, row});
    return !Clears(Board(layers)).first.empty();
  };
  EXPECT_FALSE(clears({}));
  EXPECT_FALSE(clears({{Vine, {{7, 200}}}}));
  EXPECT_TRUE(clears({{Apple, {{7, 220}}}}));
  EXPECT_TRUE(clears({{Normal, {{7, 4}}}, {Box, {{7, 1000}}}}));
  EXPECT_TRUE(clears({{Box, {{7, 1000}}}}));                                 // A box counts by itself.
  EXPECT_FALSE(clears({{Normal, {{7, 4}}}, {Curtain, {{3, 2 << 5 | 1}}}}));  // A curtain over any cell of it.
}

TEST_F(ClearDetectionTest, APlacedFigureFillsTheLayersOfItsCells) {
  std::vector<TileLayerMask> cells(64);
  const FigureData figure{
      FigureId{1}, 2, 2, ShapeColor::Blue, {CellValue{1}, EmptyCell, CellValue{2005}, CellValue{50}}};
  // The figure's four values land on cells 9, 10, 17 and 18. Each value is decoded into its tiles
  // first, so 2005 sets both the box bit and the normal bit, and the empty cell sets none.
  PlaceShapeToLayerFlags(*archetypes, 8, cells, figure, CellPosition{9});
  const auto mask = [&](std::initializer_list<MechanicBlockTypes> types) {
    TileLayerMask m;
    for (MechanicBlockTypes type : types) m.Set(archetypes->GetLayer(type), true);
    return m;
  };
  EXPECT_EQ(cells[9], mask({Normal}));
  EXPECT_TRUE(cells[10].IsEmpty());
  EXPECT_EQ(cells[17], mask({Box, Normal}));
  EXPECT_EQ(cells[18], mask({Firework, Normal}));
}

TEST_F(ClearDetectionTest, DebugPlacementsPickValuesOfTheirMechanic) {
  GameState state = Board({});
  const BoardFacade board(state);
  Random random(3);
  // The picks are random, so the ranges are tried twenty times. A debug box is 3000 plus a block
  // value from 1 to 7, which gives 3001 to 3007.
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(BlockTypes::IsBetween(ResolveDebugShapeCellValue(Normal, board.GetGameGoals(), random)->value, 1, 7));
    EXPECT_TRUE(
        BlockTypes::IsBetween(ResolveDebugShapeCellValue(Box, board.GetGameGoals(), random)->value, 3001, 3007));
  }
  EXPECT_FALSE(ResolveDebugShapeCellValue(Curtain, board.GetGameGoals(), random));
  EXPECT_FALSE(ResolveDebugShapeCellValue(Apple, board.GetGameGoals(), random));  // No apple goal is left.
}

}  // namespace
}  // namespace Testing
