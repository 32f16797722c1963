/*
 * Slides tiles across the board after cells have changed place. MoveCells turns the changed cells
 * into moves, sorts them if asked, and starts each through its tile's GridTileUiMovementCtrl, with
 * pauses between. MoveToPosition prepares the tile, its mechanics and its shadow; Play then calls
 * Place for each frame and at the end returns the target to the parent that OnCreate recorded. The
 * moves run on their own, so MoveCells waits out the last one by time.
 */
#include "gameplay/classic/cell_movement.h"

#include "engine/core/time.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/classic/mechanic_spawners.h"
#include "gameplay/core/mechanic_view_table.h"

namespace Kestrel {
namespace {

// Ascending or descending, as the flag says.
int Ordered(int value, bool descending) { return descending ? -value : value; }

}  // namespace

void SortCellMovements(std::vector<CellPositionMovementDataModel>& moves, const CellMovementConfig& config) {
  const auto key = [&](const CellPositionMovementDataModel& move) {
    // The order is that of the destinations, with x the row and y the column. With rows first and
    // descending, (1,4), (3,0), (3,2) get the keys (-1,4), (-3,0), (-3,2) and run as (3,0), (3,2),
    // (1,4).
    const int row = Ordered(move.positions.currentPosition.x, config.rowDescending);
    const int col = Ordered(move.positions.currentPosition.y, config.columnDescending);
    return config.rowFirst ? std::pair(row, col) : std::pair(col, row);
  };
  std::ranges::stable_sort(moves, {}, key);
}

void GridTileUiMovementCtrl::OnCreate() {
  if (!movementTarget) return;
  // The resting state that ResetParent and ResetPosition restore, so it has to be read before the
  // first move.
  initialPosition_ = movementTarget->position;
  initialScale_ = movementTarget->scale;
  if (Node* parent = movementTarget->Parent()) initialParent_ = *parent;
  initialSibling_ = movementTarget->SiblingIndex();
}

int GridTileUiMovementCtrl::RowIdx() const { return tile->RowIdx; }
int GridTileUiMovementCtrl::ColIdx() const { return tile->ColIdx; }

Node* GridTileUiMovementCtrl::GetTransformParentForMechanic(MechanicBlockTypes mechanic) const {
  // The first entry that lists the mechanic wins.
  for (const MechanicParent& entry : mechanicParents)
    if (std::ranges::find(entry.mechanics, mechanic) != entry.mechanics.end()) return entry.parent.Get();
  return defaultMechanicParent.Get();
}

void GridTileUiMovementCtrl::ReparentMechanic(MechanicBlockTypes mechanic, Node* view) const {
  Node* parent = GetTransformParentForMechanic(mechanic);
  if (view && parent) view->SetParent(*parent, Node::Keep::WorldPlace);
}

void GridTileUiMovementCtrl::ResetParent() {
  // A target already under its own parent keeps its place among the siblings. Otherwise the parent
  // is set first, because the sibling index counts within it.
  if (!initialParent_ || movementTarget->Parent() == initialParent_.Get()) return;
  movementTarget->SetParent(*initialParent_, Node::Keep::WorldPlace);
  movementTarget->SetSiblingIndex(initialSibling_);
}

void GridTileUiMovementCtrl::ResetPosition() {
  // Play ends with the target at its destination and resets only the scale, so going back to the
  // recorded position takes this call.
  movementTarget->position = initialPosition_;
  movementTarget->scale = initialScale_;
}

void GridTileUiMovementCtrl::MoveToPosition(CellPositionMovementDataModel move, std::function<void()> onComplete) {
  // Without a target or a config nothing starts, and neither the actions nor onComplete run.
  if (!movementTarget || !move.movementConfig) return;
  auto* spawner = SpecialMechanicsSpawnerCtrl::Instance();
  if (!move.mechanicsToReposition.empty()) {
    if (spawner) spawner->ReparentMechanics(move.mechanicsToReposition, this, RowIdx(), ColIdx());
    if (move.targetTile)
      for (const Mechanic* mechanic : AllMechanics())
        if (mechanic->views && mechanic->views->followTileMove &&
            std::ranges::find(move.mechanicsToReposition, mechanic->layer) != move.mechanicsToReposition.end())
          mechanic->views->followTileMove(move.positions, *move.targetTile);
  }
  if (tile) tile->ReparentMechanicsForMovement();
  if (move.movementStartFinishActions) move.movementStartFinishActions->OnStart.Raise();
  if (shadow && move.movementConfig->showShadow) shadow->color.a = move.movementConfig->shadowAlpha;
  Play(std::move(move), std::move(onComplete));
}

void GridTileUiMovementCtrl::Place(const CellPositionMovementDataModel& move, float time) {
  const CellMovementConfig& config = *move.movementConfig;
  // A move of no duration is over at its first frame.
  const float progress = config.cellMovementTime > 0 ? time / config.cellMovementTime : 1;
  const float along = config.cellMovementCurve.Evaluate(progress), swell = config.cellScaleCurve.Evaluate(progress);
  if (shadow) {
    // With a peak of 0.2, a swell of 0.1 gives a ratio of 0.5, so a largest offset of 8 puts the
    // shadow at (4, -4). A peak of 0 gives the full offset instead of a division by zero.
    const float ratio = config.scaleCurveMaxValue > 0 ? std::clamp(swell / config.scaleCurveMaxValue, 0.f, 1.f) : 1;
    const float offset = config.shadowPositionMaxValue * ratio;
    shadow->GetNode().position = {offset, -offset};
  }
  movementTarget->SetWorldPosition(move.initialPosition + (move.targetPosition - move.initialPosition) * along);
  movementTarget->scale = initialScale_ * (1 + swell);
}

// The move and the callback are taken by value, so that they live in the coroutine across its
// waits.
Routine GridTileUiMovementCtrl::Play(CellPositionMovementDataModel move, std::function<void()> onComplete) {
  for (float time = 0; time < move.movementConfig->cellMovementTime; time += Time::Get().delta) {
    Place(move, time);
    co_await NextFrame();
  }
  // The last frame drawn falls short of the end: at 0.1 a frame, a move of 0.25 is drawn at 0, 0.1
  // and 0.2. The exact end is set here.
  movementTarget->SetWorldPosition(move.targetPosition);
  movementTarget->scale = initialScale_;
  if (shadow) shadow->color.a = 0;
  // The finish listeners and onComplete run before the target goes back to its first parent.
  if (move.movementStartFinishActions) move.movementStartFinishActions->OnFinish.Raise();
  if (onComplete) onComplete();
  ResetParent();
  if (!move.mechanicsToReposition.empty())
    if (auto* spawner = SpecialMechanicsSpawnerCtrl::Instance())
      spawner->ReparentMechanics(move.mechanicsToReposition, nullptr, RowIdx(), ColIdx());
  if (tile) tile->ResetMechanicParents();
}

Routine GridCellMovementCtrl::MoveCells(std::vector<CellPositionChangedDataModel> movedCells,
                                        std::vector<MechanicBlockTypes> mechanics) {
  const CellMovementConfig& settings = *config;
  if (settings.delayBeforeMovement > 0) co_await Seconds(settings.delayBeforeMovement);
  overallStartFinishActions.OnStart.Raise();

  std::vector<CellPositionMovementDataModel> moves;
  for (const CellPositionChangedDataModel& cell : movedCells) {
    const auto tileAt = [this](Vec2i place) -> GridTileUiCtrl* {
      const bool onBoard = place.x >= 0 && place.x < kBoardSize && place.y >= 0 && place.y < kBoardSize;
      return onBoard && grid ? grid->GridCells[place.x][place.y].Get() : nullptr;
    };
    GridTileUiCtrl *from = tileAt(cell.originalPosition), *to = tileAt(cell.currentPosition);
    // A cell with an end off the board, or without a tile there, is left out.
    if (!from || !to) continue;
    // Both ends are read before any of these moves starts, so a tile already on its way cannot
    // shift another's.
    moves.push_back({.gridTile = *from,
                     .targetTile = *to,
                     .positions = cell,
                     .initialPosition = from->GetNode().WorldPosition(),
                     .targetPosition = to->GetNode().WorldPosition(),
                     .mechanicsToReposition = mechanics,
                     .movementStartFinishActions = settings.startFinishActions,
                     .movementConfig = config});
  }
  if (settings.orderCells) SortCellMovements(moves, settings);

  std::optional<Vec2i> previous;
  for (CellPositionMovementDataModel& move : moves) {
    const Vec2i place = move.positions.currentPosition;
    // The two pauses add up. With 0.2 between rows and 0.05 between columns, the destinations
    // (3,0), (3,1), (2,0) wait 0, then 0.05, then 0.25.
    if (settings.delayBetweenRows > 0 && previous && previous->x != place.x)
      co_await Seconds(settings.delayBetweenRows);
    if (settings.delayBetweenColumns > 0 && previous && previous->y != place.y)
      co_await Seconds(settings.delayBetweenColumns);
    previous = place;
    auto* movement = move.gridTile ? move.gridTile->GetNode().Get<GridTileUiMovementCtrl>() : nullptr;
    if (movement) {
      if (sortOrderParentCanvas) movement->SetParent(*sortOrderParentCanvas);
      movement->MoveToPosition(std::move(move));
    }
    if (settings.delayBetweenCells > 0) co_await Seconds(settings.delayBetweenCells);
  }
  // The moves are not awaited; this gives the last one started its full time before OnFinish.
  for (float waited = 0; waited < settings.cellMovementTime; waited += Time::Get().delta) co_await NextFrame();
  overallStartFinishActions.OnFinish.Raise();
}

}  // namespace Kestrel
