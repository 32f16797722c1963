#include "gameplay/logic/layered/systems/figure_dragging_system.h"

#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/logic/layered/clear_detection.h"

namespace Kestrel::Layered {

void FigureDraggingSystem::SetActiveFigure(FigureId figureId) {
  GameState().ActiveFigureId = figureId;
  GameState().LastFigurePlacementCoords = kUnsetCoords;
  LogVerbose(fmt::format("Figure '{}' Now Active", static_cast<std::uint32_t>(figureId)));
}

void FigureDraggingSystem::UnsetActiveFigureInternal(FigureId figureId) {
  if (GameState().ActiveFigureId != figureId) return;
  GameState().ActiveFigureId = NoFigure;
  GameState().LastFigurePlacementCoords = kUnsetCoords;
  LogVerbose("Active Figure Cleared");
}

void FigureDraggingSystem::InvalidateFigurePlacementIntent() { GameState().LastFigurePlacementCoords = kUnsetCoords; }

std::optional<PlaceFigureInput> FigureDraggingSystem::UpdateFigurePlacementIntent(FigureId figureId,
                                                                                  std::pair<int, int> coords,
                                                                                  bool canPlaceFigure,
                                                                                  bool wantToPlace) {
  Layered::GameState& game = GameState();
  if (!wantToPlace && coords == game.LastFigurePlacementCoords) return std::nullopt;
  game.LastFigurePlacementCoords = coords;
  const FigureData& figure = *BoardFacade().GetFigure(figureId);
  const CellPosition position = MathHelper::GetCellPosition(game.Width, coords.first, coords.second);

  RentedArray<ClearPreviewData> previews = MessageArena().GetEmpty<ClearPreviewData>();
  if (canPlaceFigure) {
    // The clear preview works on a copy of the board with the figure added.
    const TileArchetypes& archetypes = *game.TileArchetypes;
    scratchFlags_.assign(game.FilledCells.begin(), game.FilledCells.end());
    BoardLogic::PlaceShapeToLayerFlags(archetypes, game.Width, scratchFlags_, figure, position);
    std::vector<BoardLogic::SequenceClear> sequences;
    std::vector<BoardLogic::CellClear> cells;
    BoardLogic::OverlapClearableCells(archetypes, game.Width, game.Height, scratchFlags_, game.ObscuredCells,
                                      archetypes.GetLayersWhichContributeToClears(), sequences, cells);
    previews_.clear();
    for (const BoardLogic::SequenceClear& sequence : sequences) previews_.push_back({sequence.Origin, sequence.Type});
    previews = MessageArena().RentFor(previews_);
    LogVerbose(
        fmt::format("Placement at '({}, {})' OK - {} clears possible.", coords.first, coords.second, previews_.size()));
  } else {
    LogVerbose(fmt::format("Placement at '({}, {})' FAIL", coords.first, coords.second));
  }
  const PlacementIntentType type = !canPlaceFigure ? PlacementIntentType::CannotPlace
                                   : wantToPlace   ? PlacementIntentType::WillPlace
                                                   : PlacementIntentType::CanPlace;
  Send(Messages::FigurePlacementIntentChanged{type, figure.FigureId, position, figure.Color, previews});
  if (!canPlaceFigure || !wantToPlace) return std::nullopt;
  return PlaceFigureInput{figureId, position, figure.Color};
}

}  // namespace Kestrel::Layered
