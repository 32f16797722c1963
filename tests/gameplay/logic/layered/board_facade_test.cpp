/*
 * Exercises tile placement, lookup, figure fitting and cover on an empty 8 × 8 board. The fixture
 * owns the game state and a facade over it, so the tests change tiles through the facade and see
 * the effect in both. A slot is one cell in one layer; a tile keeps its id when it moves to
 * another slot. Figures and absorption goals are pushed straight into the state, and the facade's
 * later calls take them into account.
 */
#include "gameplay/logic/layered/board_facade.h"

#include "gameplay/logic/layered/game_state_factory.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "tests/gameplay/logic/layered/layered_fixture.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;
using enum MechanicBlockTypes;

struct BoardFacadeTest : AppTest {
  // An empty 8 × 8 board of every kind.
  GameState state = [] {
    const auto archetypes = StandardArchetypes();
    // One value for each of the 64 cells in each of the 12 layers, all zero: every kind is present
    // but has no tile yet.
    std::vector<CellValue> values(64 * 12);
    const std::vector all{Normal,    Gem,  Balloon, Firework, Multiplier, Box,
                          Butterfly, Vine, Flower,  Apple,    Curtain,    AppleCrate};
    return GameStateFactory::Create({}, true, 8, 8, archetypes, values, all, {});
  }();
  // The order of these members matters: the facade needs the finished state, and the layer lookup
  // below needs the facade.
  BoardFacade board{state};
  const TileLayer crates = board.GetTileArchetypes().GetLayer(AppleCrate);

  // Finds the slot, reserves an id for it and adds the tile under that id. The returned slot is
  // the root when the tile covers several cells.
  TileIndex Add(MechanicBlockTypes type, int cell, TileSize size = {}) {
    const TileLayer layer = board.GetTileArchetypes().GetLayer(type);
    const TileIndex index = board.GetTileIndex(CellPosition{cell}, layer);
    board.AddTile(CellPosition{cell}, layer, {board.ReserveTileIdForTileIndex(index)}, size);
    return index;
  }
  TileIndex Slot(int cell, TileLayer layer) const { return board.GetTileIndex(CellPosition{cell}, layer); }
};

TEST_F(BoardFacadeTest, AMultiCellTileRedirectsItsCellsToItsRootUntilDeleted) {
  // With 8 cells to a row, a 2 × 2 tile rooted at 9 covers 9, 10, 9 + 8 = 17 and 18. The expected
  // 2048 is bit 11 alone, the bit of the crate's layer.
  const TileIndex root = Add(AppleCrate, 9, {2, 2});
  for (int cell : {9, 10, 17, 18}) {
    EXPECT_EQ(state.FilledCells[cell].bits, 2048) << cell;
    EXPECT_EQ(board.ResolveTileIndex(Slot(cell, crates)), root) << cell;
  }
  EXPECT_FALSE(board.HasRedirect(root));
  EXPECT_TRUE(board.HasRedirect(Slot(18, crates)));
  EXPECT_EQ(board.EnumerateTilesWithFlags(TileFlags::All, true, false).size(), 1u);
  // The last argument also lists the cells that redirect, so the one crate appears four times.
  EXPECT_EQ(board.EnumerateTilesWithFlags(TileFlags::All, true, true).size(), 4u);

  // Cell 17 only redirects to the root at 9, yet deleting through it must remove the whole crate.
  board.DeleteTile(Slot(17, crates), {2, 2});
  for (int cell : {9, 10, 17, 18}) {
    EXPECT_TRUE(state.FilledCells[cell].IsEmpty()) << cell;
    EXPECT_FALSE(board.HasRedirect(Slot(cell, crates))) << cell;
  }
}

TEST_F(BoardFacadeTest, MovingATileKeepsItsIdAndPointsTheLookupToItsNewSlot) {
  const TileIndex from = Add(Butterfly, 5);
  const TileId id = board.GetTileId(from);
  board.MoveTile(id, CellPosition{40});
  const TileLayer layer = board.GetTileArchetypes().GetLayer(Butterfly);
  EXPECT_EQ(board.GetTileIndex(id), Slot(40, layer));
  EXPECT_EQ(board.GetTileId(Slot(40, layer)), id);
  EXPECT_FALSE(board.IsTilePresent(CellPosition{5}, Butterfly));
  EXPECT_EQ(board.CountCellsOfType(Butterfly), 1);

  EXPECT_EQ(board.GetTileId(Slot(6, layer)), NoTile);
  EXPECT_TRUE(
      Logged(fmt::format("TileIndex: {} has null TileId, always check if a tile exists.", Slot(6, layer).value)));
}

TEST_F(BoardFacadeTest, AFigureFitsOnTheBoardAndOnlyItsCellsAreBlocked) {
  state.Figures.push_back({FigureId{1}, 3, 1, ShapeColor::Blue, {CellValue{1}, CellValue{1}, CellValue{1}}});
  state.Figures.push_back({FigureId{2}, 2, 2, ShapeColor::Red, {CellValue{1}, EmptyCell, CellValue{1}, CellValue{1}}});
  // Three cells from column 5 end at column 7, the last one; from column 6 they would need a ninth
  // column.
  EXPECT_TRUE(board.CanPlaceFigure(FigureId{1}, 5, 0));
  EXPECT_FALSE(board.CanPlaceFigure(FigureId{1}, 6, 0));
  EXPECT_FALSE(board.CanPlaceFigure(FigureId{1}, 0, -1));
  EXPECT_FALSE(board.CanPlaceFigure(FigureId{2}, 0, 7));
  Add(Gem, 1);
  EXPECT_TRUE(board.CanPlaceFigure(FigureId{2}, 0, 0));  // The hole lies over the gem.
  // Read row by row, figure 2 fills its first cell, leaves the second open and fills both below.
  // Placed at column 1, its first cell meets the gem in cell 1.
  EXPECT_FALSE(board.CanPlaceFigure(FigureId{2}, 1, 0));
  Add(Vine, 8);  // Vines take placed cells.
  EXPECT_TRUE(board.CanPlaceFigure(FigureId{2}, 0, 0));
  EXPECT_THROW(board.CanPlaceFigure(FigureId{9}, 0, 0), std::logic_error);
}

TEST_F(BoardFacadeTest, BoxesAndCurtainsHideWhatLiesBeneath) {
  const TileArchetypes& archetypes = board.GetTileArchetypes();
  Add(Normal, 0);
  Add(Box, 0);
  Add(Box, 1);
  const TileIndex curtain = Add(Curtain, 1, {1, 1});
  state.TileAbsorptionGoals.push_back({board.GetTileId(curtain), ShapeColor::Green});

  EXPECT_TRUE(board.IsTileObscured(CellPosition{0}, archetypes.GetLayer(Normal)));
  EXPECT_FALSE(board.IsTileObscured(CellPosition{0}, archetypes.GetLayer(Box)));
  EXPECT_TRUE(board.IsTileObscured(CellPosition{1}, archetypes.GetLayer(Box)));
  EXPECT_FALSE(board.IsTileObscured(CellPosition{1}, archetypes.GetLayer(Curtain)));
  // With obscured tiles left out, cell 0 gives its box but not the normal block, and cell 1 its
  // curtain but not the box.
  EXPECT_EQ(board.EnumerateTilesWithFlags(TileFlags::All, false, false),
            (std::vector<CellAndLayer>{{CellPosition{0}, archetypes.GetLayer(Box)},
                                       {CellPosition{1}, archetypes.GetLayer(Curtain)}}));

  EXPECT_TRUE(board.CanCellColorBeAbsorbed(ShapeColor::Green));
  // The goal names the curtain's tile id, so green stops being absorbed once that tile is gone.
  board.DeleteTile(curtain, {1, 1});
  EXPECT_FALSE(board.CanCellColorBeAbsorbed(ShapeColor::Green));
  EXPECT_FALSE(board.IsTileObscured(CellPosition{1}, archetypes.GetLayer(Box)));
}

}  // namespace
}  // namespace Testing
