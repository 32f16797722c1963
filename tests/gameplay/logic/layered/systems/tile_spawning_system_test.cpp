/*
 * Checks how a placed figure turns into tiles and how many tiles the probability curves ask for.
 * The bank, placing and spawning systems work through one context, so a figure set in the bank can
 * be placed on the shared board, and the funnel shows the tiles created.
 */
#include "gameplay/logic/layered/systems/tile_spawning_system.h"

#include "gameplay/logic/layered/systems/figure_bank_system.h"
#include "gameplay/logic/layered/systems/figure_placing_system.h"
#include "tests/gameplay/logic/layered/systems/systems_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;
using enum MechanicBlockTypes;

struct TileSpawningTest : SystemsTest {
  TileSpawningSystem spawning{context};
  FigureBankSystem bank{context};
  FigurePlacingSystem placing{context, spawning};
};

// A value that stands for two tiles (a multiplier on its block) counts its cell once per tile.
TEST_F(TileSpawningTest, APlacedFigureCreatesEachTileItsCellsStandForAtOnce) {
  // On a board 8 wide, the 2 × 2 figure at cell 20 covers 20, 21, 28 and 29; the 0 leaves 21 empty
  // and 63 puts two tiles on 28.
  bank.SetFigure(FigureId{1}, 2, 2, ShapeColor::Violet, std::vector{3, 0, 63, 3});
  funnel.Clear();
  std::vector<CellPosition> placed;
  EXPECT_EQ(placing.PlaceFigure(FigureId{1}, CellPosition{20}, placed), ShapeColor::Violet);
  EXPECT_THAT(placed, testing::ElementsAre(CellPosition{20}, CellPosition{28}, CellPosition{28}, CellPosition{29}));
  EXPECT_TRUE(board.IsTilePresent(CellPosition{28}, Multiplier) && board.IsTilePresent(CellPosition{28}, Normal));
  EXPECT_FALSE(board.IsCellFilled(CellPosition{21}));

  const auto created = Sent<Messages::CreateTile>();
  ASSERT_EQ(created.size(), 4u);
  std::set<TileId> ids;
  for (const auto& tile : created) {
    ids.insert(tile.TileInitData.Id);
    EXPECT_EQ(tile.EntryType, TileEntryType::Normal);
    EXPECT_TRUE(tile.SkipEntranceAnimation);
    EXPECT_EQ(tile.Timing, 0);
    // The id sent must be the one the board holds at that cell and layer.
    EXPECT_EQ(
        board.GetTileId(board.GetTileIndex(tile.Position, board.GetTileArchetypes().GetLayer(tile.TileInitData.Type))),
        tile.TileInitData.Id);
  }
  EXPECT_EQ(ids.size(), 4u);
}

TEST_F(TileSpawningTest, SpawnCountsFollowTheSummedCurvesAtTheFill) {
  const std::vector halves{Curve::Constant(0.5f), Curve::Constant(0.5f)};
  const std::vector low{Curve::Constant(0.1f)};
  std::map<int, int> counts;
  Random random(5);
  // The sums 0.5 and 1 give 1 or 2 about 200 times each; 0.1 gives 1 about 40 times and otherwise
  // -1. Multiplying by 10 keeps the second set under keys of its own.
  for (int draw = 0; draw < 400; ++draw) {
    ++counts[TileSpawningSystem::GetSpawnCountFromProbabilityCurves(halves, 0.3f, random)];
    ++counts[TileSpawningSystem::GetSpawnCountFromProbabilityCurves(low, 0.3f, random) * 10];
  }
  EXPECT_GT(counts[1], 150);
  EXPECT_GT(counts[2], 150);
  EXPECT_GT(counts[10], 10);
  EXPECT_GT(counts[-10], 300);
  EXPECT_EQ(TileSpawningSystem::GetSpawnCountFromProbabilityCurves({}, 0.3f, random), -1);
}

}  // namespace
}  // namespace Testing
