/*
 * Checks that cell values decode into tiles and that the tiles encode back to the same values. A
 * base grid value may stand for several stacked tiles, while a typed value belongs to one known
 * layer. The tests decode a value, copy the result into a tile state through StateOf and compare
 * what the encoder makes of it with the value they began with. The edges covered are values no
 * range claims, the largest int and box hit points out of range.
 */
#include "gameplay/logic/layered/cell_value_codec.h"

#include "gameplay/classic/grid_codes.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/mechanics/apples/apple_crates.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;
using enum MechanicBlockTypes;

using Tile = std::pair<MechanicBlockTypes, int>;  // Kind and variant.

// Keeps the decoder's order, so a comparison also checks that the upper tile comes before the one
// beneath it.
std::vector<Tile> Tiles(int value) {
  std::vector<Tile> tiles;
  for (const DecodedTileState& tile : CellValueDecoder::DecodeCellValue(CellValue{value}))
    tiles.emplace_back(tile.Type, tile.Variant.value);
  return tiles;
}

// Carries over each part the encoder may need; a curtain, for one, cannot be restored without its
// group id.
TileState StateOf(const DecodedTileState& decoded) {
  return {.Variant = decoded.Variant, .Hp = decoded.TileHp, .Shield = decoded.TileShield, .GroupId = decoded.GroupId};
}

struct CellValueCodecTest : AppTest {};

TEST_F(CellValueCodecTest, ABaseGridValueStandsForItsTilesTopFirst) {
  const std::vector<std::pair<int, std::vector<Tile>>> cases{
      {0, {}},
      {3, {{Normal, 3}}},
      {2005, {{Box, 0}, {Normal, 5}}},
      {2000, {{Box, 0}}},
      {124, {{Balloon, 120}, {Normal, 10}}},
      {50, {{Firework, 50}, {Normal, 10}}},
      {63, {{Multiplier, 63}, {Normal, 3}}},
      {60, {{Multiplier, 60}, {Normal, 0}}},
      {1023, {{Box, 0}, {Gem, 23}}},
      {9, {}},  // No range claims it.
  };
  for (const auto& [value, tiles] : cases) EXPECT_EQ(Tiles(value), tiles) << value;
  // Hit points are read from the value too: 2005 is a box with 2 over block 5, and 124 a balloon
  // with 124 - 120 + 1 = 5.
  EXPECT_EQ(CellValueDecoder::DecodeCellValue(CellValue{2005})[0].TileHp, TileHp{2});
  EXPECT_EQ(CellValueDecoder::DecodeCellValue(CellValue{124})[0].TileHp, TileHp{5});
  EXPECT_THROW(CellValueDecoder::DecodeTypedCellValue(None, CellValue{1}), std::invalid_argument);
}

// Each mechanic's level codes, read by the classic engine, come back from a tile of its layer as the same value.
TEST_F(CellValueCodecTest, EveryMechanicsLevelCodesSurviveATile) {
  // Counts the codes really compared, as the loop skips many; without the final check the test
  // would pass even if it skipped them all.
  int checked = 0;
  for (const Mechanic* mechanic : AllMechanics()) {
    for (const CellCode& cellCode : mechanic->cellCodes) {
      for (std::string suffix : {"a", "b", "c", "a2", "b3", "c12", "da4"}) {
        const std::string code = cellCode.letter + suffix;
        const int value = GetCellIntValueFromStringCodeQry::Execute(code);
        // Not each letter takes each suffix, so codes that give no positive value or belong to
        // another layer are passed over.
        if (value <= 0 || GetMechanicBlockTypeFromCellStringValueQry::Execute(code) != cellCode.layer) continue;
        const MechanicBlockTypes layer = cellCode.layer;
        // Curtain and crate values are packed numbers that need their layer to be read: a crate's
        // 1203 lies among base grid values such as 1023 and 2005, which start with a box. For the
        // other kinds the mechanic's own tile is the top one, at index 0.
        const DecodedTileState tile = layer == Curtain || layer == AppleCrate
                                          ? CellValueDecoder::DecodeTypedCellValue(layer, CellValue{value})
                                          : CellValueDecoder::DecodeCellValue(CellValue{value}).at(0);
        EXPECT_EQ(tile.Type, layer) << code;
        EXPECT_EQ(BoardStateEncoder::EncodeTileState(layer, StateOf(tile)), tile.InnerCellValue) << code;
        EXPECT_EQ(tile.InnerCellValue.value, value) << code;
        ++checked;
      }
    }
  }
  EXPECT_GE(checked, 20);
}

// A level's balloon layer may hold any number: the largest int reads as a balloon and writes back as itself.
TEST_F(CellValueCodecTest, TheLargestBalloonValueEncodesBackWithoutOverflow) {
  constexpr int kLargest = std::numeric_limits<int>::max();
  // Where 124 is variant 120 plus 5 hit points less 1, the same sum for this value passes the
  // largest int by one if the 1 is taken off last.
  const DecodedTileState balloon = CellValueDecoder::DecodeTypedCellValue(Balloon, CellValue{kLargest});
  EXPECT_EQ(BoardStateEncoder::EncodeTileState(Balloon, StateOf(balloon)), CellValue{kLargest});
}

TEST_F(CellValueCodecTest, PackedTilesEncodeBackAndBoxesStayInRange) {
  const DecodedTileState crate = CellValueDecoder::DecodeTypedCellValue(AppleCrate, CellValue{1203});
  EXPECT_EQ(crate.Variant, TileVariant{222});
  EXPECT_EQ(crate.TileHp, TileHp{3});
  EXPECT_EQ(crate.TileShield, TileShield{2});
  EXPECT_EQ(BoardStateEncoder::EncodeTileState(AppleCrate, StateOf(crate)), CellValue{1203});

  // The arguments are the group letter, the hit points and the colour variant, in the order c, 12,
  // 4.
  const int packed = EncodeCurtainCellValue::Execute('c', 12, 4);
  const DecodedTileState curtain = CellValueDecoder::DecodeTypedCellValue(Curtain, CellValue{packed});
  EXPECT_EQ(curtain.Variant, TileVariant{4});
  EXPECT_EQ(curtain.TileHp, TileHp{12});
  EXPECT_EQ(curtain.GroupId, u'c');
  EXPECT_EQ(BoardStateEncoder::EncodeTileState(Curtain, StateOf(curtain)), CellValue{packed});

  // A box is worth 1000 for each hit point, held between 1000 and 3999: 3 gives 3000, 5 would give
  // 5000 and is cut to 3999, and 0 is raised to 1000.
  for (const auto& [hp, value] : {std::pair(3, 3000), std::pair(5, 3999), std::pair(0, 1000)})
    EXPECT_EQ(BoardStateEncoder::EncodeTileState(Box, {.Hp = TileHp{hp}}), CellValue{value}) << hp;
  EXPECT_EQ(BoardStateEncoder::EncodeTileState(Balloon, {.Variant = TileVariant{120}, .Hp = TileHp{5}}),
            CellValue{124});
}

}  // namespace
}  // namespace Testing
