/*
 * Carries the engine interface's calls to the grid, the score state and the streak state, and
 * follows a dragged shape over the board. UpdateFigurePlacementIntent finds the shape in the bank,
 * has CellsUnder decide whether it fits, and then either hovers those cells or lets PlaceFigure
 * write them. shownPreview_ remembers what is on display, so that repeated calls for a shape held
 * still do no work. The methods that take a hover or preview away reset it, and cellUpdates_
 * reveals changes made elsewhere.
 */
#include "gameplay/classic/old_gameplay_logic.h"

#include "gameplay/classic/grid.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/logic/layered/visual_replay.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/scoring/streak_state.h"
#include "shared/data/config_providers.h"
#include "shared/palefern/ui_rect_extensions.h"

namespace Kestrel {

void OldGameplayLogic::OnEnable() {
  shownPreview_.reset();
  // The count is only compared for equality with the one in shownPreview_; its size means nothing.
  Listen(this, GameEvents::Get().OnCellValueUpdated, [this] { ++cellUpdates_; });
}

void OldGameplayLogic::LoadSave(const CompatibleSave& save) {
  ScoreState::SetCurrentScore(save.Score, true);
  StreakState& streak = StreakState::Get();
  streak.StreakCount.SetValue(save.StreakCount);
  streak.StreakResetCounter = save.StreakResetCounter;
  streak.MaxNonClearPlacementsForStreakReset = save.MaxNonClearPlacementsForStreakReset;
  GameStates::Get().MovesContributingToStreakCount = save.MovesContributingToStreakCount;
}

CompatibleSave OldGameplayLogic::GetSave() const {
  const StreakInfo streak = GetStreakInfo();
  // Filled by position, so a change to the order of CompatibleSave's fields must be repeated here.
  return {ScoreState::GetCurrentScore(), streak.StreakCount, streak.StreakResetCounter,
          streak.MaxNonClearPlacementsForStreakReset, GameStates::Get().MovesContributingToStreakCount};
}

StreakInfo OldGameplayLogic::GetStreakInfo() const {
  const StreakState& streak = StreakState::Get();
  return {streak.StreakResetCounter, streak.MaxNonClearPlacementsForStreakReset, streak.StreakCount.GetValue()};
}

void OldGameplayLogic::SetGridData(const std::vector<int>& baseLayer,
                                   const MechanicMap<std::vector<int>>& specialLayers, bool) {
  // Layers make no sense without the board that they came with.
  if (!baseLayer.empty() && !BoardUtils::HasBoardSize(baseLayer.size(), "a board")) return;
  // An empty base layer replaces the layers alone and keeps the base values. Otherwise the layers
  // go in first, so that they are in place when the base values arrive.
  gridCtrl->SetGridDataLayers(specialLayers);
  if (!baseLayer.empty()) gridCtrl->SetGridData(baseLayer, false);
}

void OldGameplayLogic::SetGridData(const GridDataModel& gridDataModel, bool) { gridCtrl->SetGridData(gridDataModel); }

int OldGameplayLogic::GetNumberOfOpenCells() const { return gridCtrl->GetOpenSlotsCount(); }
BoardGrid OldGameplayLogic::GetBaseLayerCellValues() const { return gridCtrl->GetGridCellData(); }
CellValueIterator OldGameplayLogic::GetCellValueIterator() const { return gridCtrl->GetCellValueIterator(); }
bool OldGameplayLogic::IsBoardEmpty() const { return gridCtrl->IsBoardEmpty(); }
bool OldGameplayLogic::IsMechanicPresent(MechanicBlockTypes type) const { return gridCtrl->HasLayerForMechanic(type); }

MechanicMap<BoardGrid> OldGameplayLogic::GetSpecialLayerCellValuesAsLookup() const {
  return gridCtrl->GetGridDataLayersAsMulti();
}

bool OldGameplayLogic::IsTilePresent(int x, int y, MechanicBlockTypes type) const {
  // x is the column and y the row, while the grid takes the row first: x = 2, y = 5 asks for row
  // 5, column 2.
  return gridCtrl->HasMechanicOnCell(y, x, type);
}

int OldGameplayLogic::GetTileCountOfType(MechanicBlockTypes type) const {
  const std::vector<int>* layer = gridCtrl->GetGridDataLayerForMechanic(type);
  // Counts cells, not their values: a cell holding 3 counts once. Without that layer the count is
  // 0.
  return layer ? std::count_if(layer->begin(), layer->end(), [](int value) { return value > 0; }) : 0;
}

// Needs a grid whose tiles exist already; the first tile's size stands for the others.
Vec2 OldGameplayLogic::GetCellSize() const { return gridCtrl->GridCells[0][0]->GetSize(); }
Vec2 OldGameplayLogic::GetCellLocalScale() const { return gridCtrl->GetNode().scale; }
Vec2 OldGameplayLogic::GetGridLossyScale() const { return gridCtrl->GetUiRect().WorldScale(); }
Rect OldGameplayLogic::GetGridWorldRect() const { return gridCtrl->GetUiRect().WorldRect(); }

bool OldGameplayLogic::IsUiRectWithinGrid(const Node& shape, float sourceScale, float targetScale) const {
  return Palefern::UiRectExtensions::UiRectContainsInScreenSpace(*gridBackground, shape, sourceScale, targetScale);
}

void OldGameplayLogic::SetDraggedFigure(FigureId figure) {
  shownPreview_.reset();
  // An id that the bank does not hold gives null here, which is what CancelDraggedFigure passes.
  gridCtrl->SetCurrentIData(FindShape(figure));
}

void OldGameplayLogic::CancelDraggedFigure(FigureId) {
  shownPreview_.reset();
  gridCtrl->SetCurrentIData(nullptr);
}

void OldGameplayLogic::ClearMergePreviews() {
  shownPreview_.reset();
  gridCtrl->ClearPreviewTempCells();
}

void OldGameplayLogic::ClearAllHovers() {
  shownPreview_.reset();
  gridCtrl->ClearAllHover();
}

// Removes both the hover and the line preview, where ClearAllHovers and ClearMergePreviews each
// ask the grid for one of them.
void OldGameplayLogic::InvalidateFigurePlacementIntent(FigureId) {
  shownPreview_.reset();
  gridCtrl->ClearAllHover();
  gridCtrl->ClearPreviewTempCells();
}

// Returns whether the shape fits with its top left at column topLeftX and row topLeftY. If it
// does, its cells are hovered or, with wantToPlace, written to the board; if not, whatever was
// shown is taken away.
bool OldGameplayLogic::UpdateFigurePlacementIntent(FigureId figure, int topLeftX, int topLeftY, bool wantToPlace) {
  constexpr float kFallbackHoverAlpha = 0.25f;

  DraggableShapeCtrl* shape = FindShape(figure);
  // A shape held still over a board that nothing else has changed shows what it already shows.
  const auto preview = [&] {
    // The ShapeDto pointer is part of the comparison, so a shape that has been given another one
    // counts as changed even at the same cell.
    return Preview{shape, shape ? shape->ShapeDto.get() : nullptr, topLeftX, topLeftY, cellUpdates_};
  };
  // A drop must not end here, since it has to write the cells even where the same preview is
  // showing.
  if (!wantToPlace && IsActiveAndEnabled() && shownPreview_ == preview()) return true;
  shownPreview_.reset();
  const auto cells = shape ? CellsUnder(*shape, topLeftY, topLeftX) : std::nullopt;
  // A figure missing from the bank is handled like one that does not fit.
  if (!cells) {
    InvalidateFigurePlacementIntent(figure);
    return false;
  }

  gridCtrl->ClearPreviewTempCells();
  const ShapeColor colour = shape->ShapeDto->shapeColor;
  if (wantToPlace) {
    PlaceFigure(*shape, *cells);
  } else {
    // A configured alpha of 0 or less would leave the hover invisible, so the fallback takes its
    // place.
    const float alpha = CurrentConfig<GameConfig>()->hoverPreviewAlpha;
    for (const Cell& cell : *cells)
      gridCtrl->GridCells[cell.RowIdx][cell.ColIdx]->SetHover(cell.Value, colour,
                                                              alpha > 0 ? alpha : kFallbackHoverAlpha);
  }
  // Runs after a drop too, and then works on the board as PlaceFigure left it.
  gridCtrl->PreviewRowColFills(colour);
  // The tutorial previews only the placements that clear a line.
  if (GameStates::Get().GameMode() == GameModes::Tutorial && !gridCtrl->HasFilledAxes())
    gridCtrl->ClearPreviewTempCells();
  // Taken afresh after the drawing, because the drawing itself raises cellUpdates_. A snapshot
  // from before it would carry an older count and not match on the next call.
  if (!wantToPlace) shownPreview_ = preview();
  return true;
}

DraggableShapeCtrl* OldGameplayLogic::FindShape(FigureId figure) const {
  // Null entries in the bank are skipped.
  for (const auto& shape : shapeBankCtrl->GetCurrentShapes())
    if (shape && shape->FigureId == figure) return shape.Get();
  return nullptr;
}

std::optional<std::vector<Cell>> OldGameplayLogic::CellsUnder(const DraggableShapeCtrl& shape, int topRow,
                                                              int leftCol) const {
  // The last start that keeps the shape on the board is the board size less its own: on 8 rows, a
  // shape of 3 starts at row 5 at the latest. The empty braces return no list at all, not an empty
  // one.
  if (topRow < 0 || leftCol < 0 || topRow > kBoardSize - shape.Rows || leftCol > kBoardSize - shape.Cols) return {};
  std::vector<Cell> cells;
  for (const auto& block : shape.BlockCtrls()) {
    const int row = topRow + block->RowIdx, col = leftCol + block->ColIdx;
    const GridTileUiCtrl* tile = gridCtrl->GetGridTileUiCtrlForPosition(row, col);
    // One unusable cell rejects the whole shape. A curtain is tested separately, since a cell
    // under it can still count as empty.
    if (!tile || !tile->IsEmpty() || tile->IsCoveredByCurtain) return {};
    cells.push_back({row, col, block->DataValue, block->MechanicValues});
  }
  return cells;
}

void OldGameplayLogic::PlaceFigure(DraggableShapeCtrl& shape, std::vector<Cell> cells) {
  lastPlacedShapeHoveredCells_ = cells;
  for (const Cell& cell : cells) {
    const int row = cell.RowIdx, col = cell.ColIdx;
    gridCtrl->SetCellValueOnly(row, col, cell.Value);
    // A standard block is also entered in the Normal layer. The block's own mechanic values are
    // written after it, so they win if they name the same layer.
    if (BlockTypes::IsStandardCell(cell.Value))
      gridCtrl->SetCellValueForMechanicType(MechanicBlockTypes::Normal, row, col,
                                            BlockTypes::GetUnderlyingBoxCell(cell.Value));
    for (const auto& [mechanic, value] : cell.MechanicValues)
      gridCtrl->SetCellValueForMechanicType(mechanic, row, col, value);
  }
  // Raised between writing and evaluating, so listeners find the whole shape on the board before
  // EvalCellValues has run for it.
  if (GridEventsCtrl* events = GridEventsCtrl::Instance())
    events->shapeDroppedEvent.Raise(cells, shape, shape.GetUiRect());
  gridCtrl->EvalCellValues();
}

// The classic board has nothing to replay.
void OldGameplayLogic::TryReplay(std::optional<Layered::VisualReplayData>) {}

}  // namespace Kestrel
