#include "gameplay/logic/layered/systems/figure_placing_system.h"

#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/logic/layered/cell_value_codec.h"
#include "gameplay/logic/layered/systems/tile_spawning_system.h"

namespace Kestrel::Layered {

ShapeColor FigurePlacingSystem::PlaceFigure(FigureId figureId, CellPosition targetCellPosition,
                                            std::vector<CellPosition>& placedCellPositions) {
  const Layered::GameState& game = GameState();
  const FigureData& figure = *BoardFacade().GetFigure(figureId);
  const auto [tx, ty] = MathHelper::GetCoordinates(game.Width, targetCellPosition);
  const auto cells = figure.GetCellValues();
  for (int i = 0; i < std::ssize(cells); ++i) {
    if (cells[i] == EmptyCell) continue;
    const CellPosition cell{i % figure.Width + tx + game.Width * (i / figure.Width + ty)};
    for (const DecodedTileState& decoded : CellValueDecoder::DecodeCellValue(cells[i])) {
      spawning_.CreateTileFull(cell, decoded, TileSize::Base(), TileEntryType::Normal, std::nullopt, true, 0);
      placedCellPositions.push_back(cell);
    }
  }
  return figure.Color;
}

}  // namespace Kestrel::Layered
