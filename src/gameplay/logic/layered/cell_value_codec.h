// The translation between the classic engine's integer cells (one grid per layer, block_types.h) and the tiles of the
// layered board. Decoding turns a value into the tiles it stands for; encoding turns the tiles on the board back into
// the values that the classic engine would hold, so that every integer question about the board has the same answer.
#pragma once

#include "gameplay/logic/layered/board_types.h"

namespace Kestrel::Layered {

class BoardFacade;

struct DecodedTileState {
  MechanicBlockTypes Type = MechanicBlockTypes::None;
  TileVariant Variant;
  CellValue InnerCellValue;  // What the tile stands for in its own layer.
  Layered::TileHp TileHp{1};
  Layered::TileShield TileShield;
  char16_t GroupId = 0;  // A curtain's group letter.

  bool operator==(const DecodedTileState&) const = default;
};

// At most a box, a balloon or firework, and the block beneath.
using DecodedTiles = std::vector<DecodedTileState>;

namespace CellValueDecoder {
// One tile of a known kind. Throws for None.
DecodedTileState DecodeTypedCellValue(MechanicBlockTypes type, CellValue value);
// The tiles of a base-grid value, top first; none for 0 or a value no range claims. Clears `output` first.
void DecodeCellValue(CellValue value, DecodedTiles& output);
DecodedTiles DecodeCellValue(CellValue value);
}  // namespace CellValueDecoder

namespace BoardStateEncoder {
CellValue EncodeTileState(MechanicBlockTypes type, const TileState& state);
// One value per cell, row by row, into an output that the caller filled with 0.
void GetBaseLayerValues(const BoardFacade& board, std::span<int> output);
void GetNonBaseLayerValues(const BoardFacade& board, MechanicBlockTypes type, std::span<int> output);
}  // namespace BoardStateEncoder

}  // namespace Kestrel::Layered
