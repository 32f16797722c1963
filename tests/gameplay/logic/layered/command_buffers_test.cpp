/*
 * Checks the buffers that record tile moves and spawns first and apply them to the board together.
 * A move buffer notes each tile as it was when recorded, can compare that with the board, and then
 * moves all tiles in one go. A spawn buffer reserves a value and a target cell for a cleared tile,
 * and Execute turns the reservations into new tiles. The fixture's seeded random drives the spawn
 * choices, and Build must fill the board before a test asks for tile ids.
 */
#include "gameplay/logic/layered/command_buffers.h"

#include "gameplay/logic/layered/game_state_factory.h"
#include "gameplay/mechanics/apples/apple_crates.h"
#include "tests/gameplay/logic/layered/layered_fixture.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;
using enum MechanicBlockTypes;

struct CommandBuffersTest : AppTest {
  std::shared_ptr<const TileArchetypes> archetypes = StandardArchetypes();
  GameState state;
  // Bound to the state above, which must therefore come first; Build assigns into that same
  // object, so the facade sees each new board.
  BoardFacade board{state};
  Random random{5};

  // Builds an 8 × 8 board from (cell, value) pairs for each layer. A layer with no pairs still
  // counts as present, which is how the tests allow apples or vines on a board that has none yet.
  void Build(const std::vector<std::pair<MechanicBlockTypes, std::vector<std::pair<int, int>>>>& layers) {
    std::vector<CellValue> values(64 * 12);
    std::vector<MechanicBlockTypes> present;
    for (const auto& [type, cells] : layers) {
      present.push_back(type);
      for (const auto& [cell, value] : cells) values[cell + 64 * archetypes->GetLayer(type).value] = {value};
    }
    state = GameStateFactory::Create({}, true, 8, 8, archetypes, values, present, {});
  }
  TileLayer Layer(MechanicBlockTypes type) const { return archetypes->GetLayer(type); }
};

TEST_F(CommandBuffersTest, TwoTilesSwapCellsKeepingTheirIdsAndStates) {
  Build({{Normal, {{2, 3}, {5, 6}}}});
  const TileId first = board.GetTileId(board.GetTileIndex(CellPosition{2}, Layer(Normal)));
  const TileId second = board.GetTileId(board.GetTileIndex(CellPosition{5}, Layer(Normal)));
  TileMovementCommandBuffer moves = board.GetTileMovementCommandBuffer();
  // The two moves form a cycle, so neither target is free until the other tile has left. Applied
  // one after the other, the first would land on the second tile.
  moves.MoveAllTilesInCellTo(CellPosition{2}, CellPosition{5});
  moves.MoveTileTo(Layer(Normal), CellPosition{5}, CellPosition{2});
  std::vector<TileMovementCommandBuffer::MoveInfo> info;
  moves.Execute(&info);

  EXPECT_EQ(board.GetTileIndex(first), board.GetTileIndex(CellPosition{5}, Layer(Normal)));
  EXPECT_EQ(board.GetTileStateRef(board.GetTileIndex(first)).Variant, TileVariant{3});
  EXPECT_EQ(board.GetTileStateRef(board.GetTileIndex(second)).Variant, TileVariant{6});
  // Each entry holds the tile id, the old slot and the new one. Slots equal cell numbers here
  // because Normal is the first layer: 5 + 64 * 0 = 5.
  EXPECT_EQ(info, (std::vector<TileMovementCommandBuffer::MoveInfo>{{first, TileIndex{2}, TileIndex{5}},
                                                                    {second, TileIndex{5}, TileIndex{2}}}));
  EXPECT_EQ(board.CountCellsOfType(Normal), 2);
}

TEST_F(CommandBuffersTest, TheSanityCheckLogsEachRecordedTileThatChangedOrLeft) {
  Build({{Normal, {{2, 3}, {5, 6}}}});
  const TileIndex changed = board.GetTileIndex(CellPosition{2}, Layer(Normal));
  const TileIndex gone = board.GetTileIndex(CellPosition{5}, Layer(Normal));
  const TileId changedId = board.GetTileId(changed), goneId = board.GetTileId(gone);
  TileMovementCommandBuffer moves = board.GetTileMovementCommandBuffer();
  moves.MoveTileTo(Layer(Normal), CellPosition{2}, CellPosition{10});
  moves.MoveTileTo(Layer(Normal), CellPosition{5}, CellPosition{11});
  // Nothing has changed since the moves were recorded, so this call must stay silent; otherwise
  // the messages expected below would prove nothing.
  moves.SanityCheck();
  EXPECT_FALSE(Logged("did not match") || Logged("Didn't find"));

  // One tile stays but differs from its recorded state and the other leaves, which gives the check
  // one case for each of its two messages. The moves are not executed in this test.
  board.GetTileStateRef(changed).Hp = TileHp{2};
  board.DeleteTile(gone, TileSize::Base());
  moves.SanityCheck();
  EXPECT_TRUE(Logged(
      fmt::format("Tile state for tile id {} at cell position 2 did not match the expected value!", changedId.value)));
  EXPECT_TRUE(Logged(fmt::format("Didn't find expected tile id {} at cell position 5!", goneId.value)));
}

// A crate with no apple of its kind on the board drops one apple, onto a free cell near it that holds a falling tile.
TEST_F(CommandBuffersTest, AClearedCrateReservesItsAppleOnTheBestFreeCell) {
  std::vector<std::pair<int, int>> blocks;
  for (int x = 0; x < 8; ++x) blocks.emplace_back(24 + x, 1);
  // Apple kind 2 becomes cell value 222 when it spawns. The four cells holding the same crate
  // value make up one 2 × 2 crate, whose id is found at its root, cell 0.
  const int crate = EncodeAppleCrateCellValue::Execute(2, 3, true);
  Build({{Normal, blocks}, {Apple, {}}, {AppleCrate, {{0, crate}, {1, crate}, {8, crate}, {9, crate}}}});
  const TileId crateId = board.GetTileId(board.GetTileIndex(CellPosition{0}, Layer(AppleCrate)));

  TileSpawnFromClearsCommandBuffer spawns = board.GetTileSpawnFromClearsCommandBuffer(random);
  // Reserve returns how many spawns it booked. The new tile appears with Execute, which also
  // reports the crate it came from.
  ASSERT_EQ(spawns.Reserve(crateId, 1), 1);
  const auto reservation = spawns.Reservations()[0];
  EXPECT_EQ(reservation.CellValueToSpawn, CellValue{222});
  // The blocks fill row 3, cells 24 to 31, so a falling tile comes to rest in row 2, cells 16 to
  // 23. Five columns from the crate's column 0 end at cell 21.
  EXPECT_GE(reservation.TargetPosition.value, 16);
  EXPECT_LE(reservation.TargetPosition.value, 21);  // Row 2, on the blocks and within 5 cells.

  std::vector<TileSpawnFromClearsCommandBuffer::Result> results;
  spawns.Execute(results);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].OriginTileId, crateId);
  EXPECT_EQ(board.GetCellPosition(results[0].NewTileIndex), reservation.TargetPosition);
  EXPECT_TRUE(board.IsTilePresent(reservation.TargetPosition, Apple));
  EXPECT_EQ(board.GetTileStateRef(results[0].NewTileIndex).Variant, TileVariant{222});
}

// A level's crate may name an apple past the last kind (the code allows types up to 9, the game has 5): cleared, it
// spawns nothing, where it used to throw from inside the move.
TEST_F(CommandBuffersTest, ACrateOfAnAppleKindThatIsNoneSpawnsNothing) {
  // Built like a valid crate but for its kind 7, so the refusal must come from Reserve, which
  // books nothing and returns 0.
  const int crate = EncodeAppleCrateCellValue::Execute(7, 3, false);
  Build({{Normal, {}}, {Apple, {}}, {AppleCrate, {{0, crate}, {1, crate}, {8, crate}, {9, crate}}}});
  const TileId crateId = board.GetTileId(board.GetTileIndex(CellPosition{0}, Layer(AppleCrate)));
  TileSpawnFromClearsCommandBuffer spawns = board.GetTileSpawnFromClearsCommandBuffer(random);
  EXPECT_EQ(spawns.Reserve(crateId, 1), 0);
  EXPECT_TRUE(spawns.Reservations().empty());
}

// A level's layers may hold any number: a vine of the largest value beside a flower that clears, or a flower of the
// smallest, counts and spawns without overflow.
TEST_F(CommandBuffersTest, TilesOfTheLargestAndSmallestValuesSpawnWithoutOverflow) {
  constexpr int kLargest = std::numeric_limits<int>::max(), kSmallest = std::numeric_limits<int>::min();
  // Flower 210 clears beside the largest vine value, so counting the vines on the board meets that
  // value; the flower in cell 9 brings in the smallest int itself.
  Build({{Normal, {}}, {Vine, {{5, kLargest}}}, {Flower, {{0, 210}, {9, kSmallest}}}});
  TileSpawnFromClearsCommandBuffer spawns = board.GetTileSpawnFromClearsCommandBuffer(random);
  for (const int cell : {0, 9}) {
    const TileId flower = board.GetTileId(board.GetTileIndex(CellPosition{cell}, Layer(Flower)));
    // How many vines come is left to the random draw, so the test asks just for a count that is
    // not negative.
    EXPECT_GE(spawns.Reserve(flower, 1), 0) << cell;
  }
  // A new vine takes the plain value 200, not the extreme value of a vine or flower already on the
  // board.
  for (const auto& reservation : spawns.Reservations()) EXPECT_EQ(reservation.CellValueToSpawn, CellValue{200});
}

TEST_F(CommandBuffersTest, AFlowerWithNoFreeCellInItsRadiusOrNoGoalLeftSpawnsNoVine) {
  std::vector<std::pair<int, int>> blocks;
  // Rows 0 to 3 end up full, with 31 blocks and the flower in cell 0, so no free cell lies within
  // 2 cells of the flower.
  for (int cell = 0; cell < 32; ++cell)
    if (cell != 0) blocks.emplace_back(cell, 1);
  Build({{Normal, blocks}, {Vine, {}}, {Flower, {{0, 210}}}});
  const TileId flower = board.GetTileId(board.GetTileIndex(CellPosition{0}, Layer(Flower)));
  TileSpawnFromClearsCommandBuffer spawns(board, random);
  EXPECT_EQ(spawns.Reserve(flower, 3), 0);  // No flower goal is left, and the curves draw at most the minimum.

  std::vector<std::pair<CellPosition, int>> candidates;
  spawns.GetValidSpawnPositions(CellPosition{0}, 2, true, false, false, candidates);
  EXPECT_TRUE(candidates.empty());
  spawns.GetValidSpawnPositions(CellPosition{0}, 2, false, true, false, candidates);
  // Without the radius limit, the cells left free are rows 4 to 7: 64 - 31 blocks - 1 flower = 32.
  EXPECT_EQ(candidates.size(), 32u);
  EXPECT_EQ(candidates.back().second, -3);  // The bottom row comes last.

  const std::optional<std::vector<Curve>> small{{Curve::Constant(0)}};
  // A curve of constant 0 is never drawn, and -1 then says that no count was chosen, which differs
  // from a count of 0. Having no curves at all gives the same answer.
  EXPECT_EQ(TileSpawnFromClearsCommandBuffer::CalculateSpawnCountFromProbabilities(0, 10, small, random), -1);
  const std::optional<std::vector<Curve>> sure{{Curve::Constant(0), Curve::Constant(1.5f)}};
  // The count is the place of the drawn curve, starting from one. A chance of 1.5 succeeds
  // whatever the random gives, so the second curve makes the result 2.
  EXPECT_EQ(TileSpawnFromClearsCommandBuffer::CalculateSpawnCountFromProbabilities(0, 10, sure, random), 2);
  EXPECT_EQ(TileSpawnFromClearsCommandBuffer::CalculateSpawnCountFromProbabilities(0, 10, std::nullopt, random), -1);
}

}  // namespace
}  // namespace Testing
