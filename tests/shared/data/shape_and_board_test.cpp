/*
 * Checks the shape records from which banks are filled, and the cells and layers of the board. The
 * shape tests start from the same corner piece and follow its score, its exchange with a ShapeDTO
 * and its resets. The board tests write to layers by cell and read them back, also where a layer
 * is absent.
 */
#include "shared/data/block_looks.h"
#include "shared/data/shape.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using Shapes = Testing::AppTest;
using enum MechanicBlockTypes;

// Four of the six cells are filled, and the 5 counts as one block like the 1s. The score is 6
// edges * 4 blocks * 0.5 = 12.
ShapeData Corner() {
  ShapeData shape;
  shape.LoadDataFromShapeDto({.edges = 6, .rows = 2, .cols = 3, .modifier = 0.5f, .shapeData = {{1, 0, 0, 1, 5, 1}}});
  return shape;
}

TEST_F(Shapes, ScoreSumsEveryModifierButThePerfectFit) {
  ShapeData shape = Corner();
  EXPECT_EQ(shape.Score(), 12);
  // The score was worked out by the call above and is kept, so this change no longer counts: with
  // 9 it would be 216.
  shape.Modifier = 9;
  shape.MercyMod = 100;
  shape.InBankMod = -2;
  shape.PerfectFitMod = shape.BankTornadoMod = 1000;
  shape.SumModValuesAndSetDynamicScore(false);
  // 12 + 100 - 2 = 110, with neither of the two 1000s.
  EXPECT_EQ(shape.DynamicScore, 110);
  shape.SumModValuesAndSetDynamicScore(true);
  // The flag brings in just one of the 1000s; both would give 2110.
  EXPECT_EQ(shape.DynamicScore, 1110);

  EXPECT_EQ(ShapeData().Score(), 0);
  EXPECT_TRUE(Logged("edges: 0, NumberOfBlocks: 0"));
}

TEST_F(Shapes, ADtoOverridesEitherTheScoreOrTheDescription) {
  ShapeData shape = Corner();
  shape.LoadDataFromShapeDto({.onlyPerfectFit = true, .shapeData = {{1}}, .shapeScore = 12.5f});
  // A DTO with a shapeScore sets the score and the perfect-fit flag, but its single cell does not
  // replace the corner's parts, as the check of Parts below shows.
  EXPECT_EQ(shape.Score(), 12.5f);
  EXPECT_TRUE(shape.OnlyPerfectFit);

  // Without a score the description is read, but a negative modifier and an empty cell list leave
  // the old values in place.
  shape.LoadDataFromShapeDto({.shapeColor = ShapeColor::Red, .modifier = -1, .shapeData = std::vector<int>()});
  EXPECT_EQ(shape.Color, ShapeColor::Red);
  EXPECT_EQ(shape.Modifier, 0.5f);
  EXPECT_EQ(shape.Parts, Corner().Parts);

  // One entry for each of the 2 * 3 cells.
  shape.MechanicData[Gem] = {0, 0, 0, 1, 0, 0};
  ShapeData copy;
  copy.LoadDataFromShapeDto(shape.ToDto());
  EXPECT_EQ(ToJsonText(copy.ToDto()), ToJsonText(shape.ToDto()));
  EXPECT_EQ(copy.Score(), 12);
}

TEST_F(Shapes, EachResetClearsItsOwnPhase) {
  ShapeData shape = Corner();
  shape.UsedCount = shape.SelectedThisRoundCount = shape.MercyMod = 1;
  shape.IsAvailable = shape.excludeFromNormalGeneration = true;
  shape.SetShapeType(ShapeTypes::Terminator, true);
  // The same type is set twice on purpose: the list keeps both entries, hence the 2 below.
  shape.SetShapeType(ShapeTypes::Terminator, true);
  // The values stand in the order in which the resets clear them, so each wider reset turns more
  // of the row to 0.
  const auto state = [&] {
    return std::array<int, 4>{shape.MercyMod, shape.SelectedThisRoundCount, int(shape.ShapeTypeList.size()),
                              shape.UsedCount};
  };
  shape.ResetBeforeIteration();
  EXPECT_EQ(state(), (std::array{0, 1, 2, 1}));
  shape.ResetBeforeRound();
  EXPECT_EQ(state(), (std::array{0, 0, 0, 1}));
  shape.ResetAll();
  EXPECT_EQ(state(), (std::array{0, 0, 0, 0}));
  // A full reset ends the exclusion but leaves the shape available.
  EXPECT_TRUE(shape.IsAvailable);
  EXPECT_FALSE(shape.excludeFromNormalGeneration);
}

TEST(BoardLayers, AMissingLayerIsHarmless) {
  BoardAndLayersData board{.gridLayers = {{Curtain, {}}, {Gem, {}}}};
  // Box has no layer, so its write is dropped and none is made for it; reading it then gives -1.
  for (const auto kind : {Box, Gem, Curtain}) board.SetMechanicLayerValue(kind, 3, 7, 225);
  EXPECT_EQ(board.GetMechanicLayerValue(Box, 3, 7), -1);
  // The layers come in the board's order, not in the order they were written.
  EXPECT_EQ(board.GetAllMechanicsForPosition(3, 7), (std::vector{Curtain, Gem}));
  EXPECT_EQ(FlattenGrid(board.gridLayers[Gem])[(Cell{3, 7}.GetGridIdx())], 225);
  EXPECT_EQ(ToBoardGrid(FlattenGrid(board.gridLayers[Gem])), board.gridLayers[Gem]);
}

// The first row set is kept as the original and later ones only move the block. An index that was
// never set is -1.
TEST(BoardLayers, ABlockRemembersWhereItStarted) {
  BaseCell cell;
  cell.SetRowIdx(4);
  cell.SetRowIdx(6);
  EXPECT_EQ(std::tuple(cell.OriginalRowIdx, cell.RowIdx(), cell.OriginalColIdx), std::tuple(4, 6, -1));
}

}  // namespace
}  // namespace Kestrel
