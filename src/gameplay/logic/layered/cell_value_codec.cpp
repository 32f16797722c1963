/*
 * Turns cell values into lists of tiles, and tiles back into cell values. Both directions go
 * through the TileKind table: the decoder peels a value layer by layer with the hooks of each
 * kind, and the encoder asks the kind for the integer of a tile state. The grid functions write
 * only the cells where they find a fitting tile, so the other cells keep what the caller put
 * there.
 */
#include "gameplay/logic/layered/cell_value_codec.h"

#include "gameplay/core/block_types.h"
#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/logic/layered/tile_kind.h"

namespace Kestrel::Layered {

namespace {

using enum MechanicBlockTypes;

DecodedTileState NormalBeneath(int value) { return {Normal, {value}, {value}}; }

}  // namespace

DecodedTileState CellValueDecoder::DecodeTypedCellValue(MechanicBlockTypes type, CellValue value) {
  if (type == None) throw std::invalid_argument("A tile of no kind cannot be decoded");
  DecodedTileState decoded{type, {value.value}, value};
  // A kind without a decode hook keeps the raw value as its variant, which is what EncodeTileState
  // returns for a kind without an encode hook.
  if (const auto decode = TileKindOf(type).decode) decode(decoded);
  return decoded;
}

// A scalable kind (a curtain, a crate) is never the highest layer of a value: its tiles are decoded by their kind.
void CellValueDecoder::DecodeCellValue(CellValue value, DecodedTiles& output) {
  output.clear();
  // Each pass takes one layer off: the tile is decoded from what is left of the value at its turn,
  // then rest gives the value under it. A kind without rest ends the walk.
  for (int v = value.value; v != 0;) {
    const MechanicBlockTypes type = BlockTypes::GetHighestLayerBlockTypeInCellValue(v);
    if (type == None) return;
    const TileKind& kind = TileKindOf(type);
    output.push_back(DecodeTypedCellValue(type, {v}));
    if (kind.onSpecialBlock) output.push_back(NormalBeneath(BlockTypes::SpecialIdx));
    if (kind.blockBeneath) output.push_back(NormalBeneath(kind.blockBeneath(v)));
    if (!kind.rest) return;
    v = kind.rest(v);
  }
}

DecodedTiles CellValueDecoder::DecodeCellValue(CellValue value) {
  DecodedTiles tiles;
  DecodeCellValue(value, tiles);
  return tiles;
}

CellValue BoardStateEncoder::EncodeTileState(MechanicBlockTypes type, const TileState& state) {
  if (type == None) return EmptyCell;
  const auto encode = TileKindOf(type).encode;
  return {encode ? encode(state) : state.Variant.value};
}

void BoardStateEncoder::GetBaseLayerValues(const BoardFacade& board, std::span<int> output) {
  const TileArchetypes& archetypes = board.GetTileArchetypes();
  TileLayerMask ignored;
  for (const TileKind* kind : AllTileKinds())
    if (!kind->inBaseLayer) ignored.Set(archetypes.GetLayer(kind->type), true);
  // An output shorter than the board gets only the first cells.
  const int cells = std::min<int>(board.GetTotalCells(), static_cast<int>(output.size()));
  for (CellPosition cell{0}; cell.value < cells; ++cell.value) {
    std::optional<TileLayer> top;  // The last in present-mechanics order that is not ignored.
    board.ForEachTileLayerInCell(cell, [&](TileLayer layer) {
      if (!ignored.Has(layer)) top = layer;
    });
    if (!top) continue;
    const MechanicBlockTypes type = archetypes.GetType(*top);
    // A kind on the special block shows that block here; its own value comes from
    // GetNonBaseLayerValues.
    output[cell.value] = TileKindOf(type).onSpecialBlock
                             ? BlockTypes::SpecialIdx
                             : EncodeTileState(type, board.GetTileStateRef(board.GetTileIndex(cell, *top))).value;
  }
}

void BoardStateEncoder::GetNonBaseLayerValues(const BoardFacade& board, MechanicBlockTypes type,
                                              std::span<int> output) {
  // The plain block beneath a kind that stands on the special block is that block, which no layer but the base shows.
  TileLayerMask onSpecial;
  // For other types the mask stays empty, so the presence test below holds back plain blocks only.
  if (type == Normal)
    for (const TileKind* kind : AllTileKinds())
      if (kind->onSpecialBlock) onSpecial.Set(board.GetTileArchetypes().GetLayer(kind->type), true);
  board.ForEachTileOfType(type, [&](TileIndex index) {
    const CellPosition cell = board.GetCellPosition(index);
    if (cell.value >= std::ssize(output)) return;
    if (board.IsTilePresent(cell, onSpecial)) return;
    output[cell.value] = EncodeTileState(type, board.GetTileStateRef(index)).value;
  });
}

}  // namespace Kestrel::Layered
