#include "gameplay/logic/layered/cell_value_codec.h"

#include "gameplay/classic/block_types.h"
#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/mechanics/apples/apple_crates.h"
#include "gameplay/mechanics/curtains/curtains.h"

namespace Kestrel::Layered {

namespace {

using enum MechanicBlockTypes;

DecodedTileState NormalBeneath(int value) { return {Normal, {value}, {value}}; }

}  // namespace

DecodedTileState CellValueDecoder::DecodeTypedCellValue(MechanicBlockTypes type, CellValue value) {
  const int v = value.value;
  DecodedTileState decoded{type, {v}, value};
  switch (type) {
    case None: throw std::invalid_argument("A tile of no kind cannot be decoded");
    case Normal:
    case Gem:
    case Multiplier:
    case Vine:
    case Flower:
    case Apple: return decoded;
    case Balloon:
      decoded.Variant = {v / 10 * 10};
      decoded.TileHp = {v % 10 + 1};
      return decoded;
    case Firework: decoded.Variant = {BlockTypes::FireworksIdx}; return decoded;
    case Box:
      decoded.Variant = DefaultVariant;
      decoded.InnerCellValue = {v / 1000 * 1000};
      decoded.TileHp = {v / 1000};
      return decoded;
    case Butterfly: decoded.Variant = {v % 1000 / 10 * 10}; return decoded;
    case Curtain: {
      const CurtainCellValue curtain = DecodeCurtainCellValue::Execute(v);
      decoded.Variant = {curtain.blockType};
      decoded.TileHp = {curtain.goalCount};
      decoded.GroupId = static_cast<char16_t>(curtain.group);
      return decoded;
    }
    case AppleCrate: {
      const AppleCrateCellValue crate = DecodeAppleCrateCellValue::Execute(v);
      decoded.Variant = {crate.type + BlockTypes::AppleIdxMin};
      decoded.TileHp = {crate.count};
      decoded.TileShield = {crate.hasLid ? 2 : 0};
      return decoded;
    }
  }
  throw std::logic_error(fmt::format("Unhandled mechanic type {}", static_cast<int>(type)));
}

void CellValueDecoder::DecodeCellValue(CellValue value, DecodedTiles& output) {
  output.clear();
  for (int v = value.value; v != 0;) {
    const MechanicBlockTypes kind = BlockTypes::GetHighestLayerBlockTypeInCellValue(v);
    switch (kind) {
      case Normal:
      case Gem:
      case Butterfly:
      case Vine:
      case Flower:
      case Apple: output.push_back(DecodeTypedCellValue(kind, {v})); return;
      case Balloon:
      case Firework:
        output.push_back(DecodeTypedCellValue(kind, {v}));
        output.push_back(NormalBeneath(BlockTypes::SpecialIdx));
        return;
      case Multiplier:
        output.push_back(DecodeTypedCellValue(kind, {v}));
        output.push_back(NormalBeneath(v - BlockTypes::MultiplierIdxMin));
        return;
      case Box: {
        const int box = v / 1000 * 1000;
        output.push_back(DecodeTypedCellValue(Box, {v}));
        v -= box;
        continue;
      }
      case Curtain:
      case AppleCrate:
        throw std::logic_error(
            "This branch should never be reached, scalable tiles cannot have their type determined and "
            "DecodeTypedCellValue should be used instead!");
      case None: return;
    }
    throw std::logic_error(fmt::format("Unhandled mechanic type {}", static_cast<int>(kind)));
  }
}

DecodedTiles CellValueDecoder::DecodeCellValue(CellValue value) {
  DecodedTiles tiles;
  DecodeCellValue(value, tiles);
  return tiles;
}

CellValue BoardStateEncoder::EncodeTileState(MechanicBlockTypes type, const TileState& state) {
  switch (type) {
    case None: return EmptyCell;
    case Normal:
    case Gem:
    case Firework:
    case Multiplier:
    case Butterfly:
    case Vine:
    case Flower:
    case Apple: return {state.Variant.value};
    case Balloon: return {state.Variant.value + state.Hp.value - 1};
    case Box: return {std::clamp(state.Hp.value * 1000, BlockTypes::BoxIdxMin, BlockTypes::BoxIdxMax)};
    case Curtain:
      return {EncodeCurtainCellValue::Execute(static_cast<char>(state.GroupId), state.Hp.value, state.Variant.value)};
    case AppleCrate:
      return {EncodeAppleCrateCellValue::Execute(state.Variant.value - BlockTypes::AppleIdxMin, state.Hp.value,
                                                 state.Shield.value > 0)};
  }
  throw std::logic_error(fmt::format("Unhandled mechanic type {}", static_cast<int>(type)));
}

void BoardStateEncoder::GetBaseLayerValues(const BoardFacade& board, std::span<int> output) {
  const TileArchetypes& archetypes = board.GetTileArchetypes();
  TileLayerMask ignored;
  for (MechanicBlockTypes type : TypesIgnoredInBaseLayer) ignored.Set(archetypes.GetLayer(type), true);
  const int cells = std::min<int>(board.GetTotalCells(), static_cast<int>(output.size()));
  for (CellPosition cell{0}; cell.value < cells; ++cell.value) {
    std::optional<TileLayer> top;  // The last in present-mechanics order that is not ignored.
    board.ForEachTileLayerInCell(cell, [&](TileLayer layer) {
      if (!ignored.Has(layer)) top = layer;
    });
    if (!top) continue;
    const MechanicBlockTypes type = archetypes.GetType(*top);
    output[cell.value] = type == Balloon || type == Firework
                             ? BlockTypes::SpecialIdx
                             : EncodeTileState(type, board.GetTileStateRef(board.GetTileIndex(cell, *top))).value;
  }
}

void BoardStateEncoder::GetNonBaseLayerValues(const BoardFacade& board, MechanicBlockTypes type,
                                              std::span<int> output) {
  board.ForEachTileOfType(type, [&](TileIndex index) {
    const CellPosition cell = board.GetCellPosition(index);
    if (cell.value >= std::ssize(output)) return;
    if (type == Normal && (board.IsTilePresent(cell, Firework) || board.IsTilePresent(cell, Balloon))) return;
    output[cell.value] = EncodeTileState(type, board.GetTileStateRef(index)).value;
  });
}

}  // namespace Kestrel::Layered
