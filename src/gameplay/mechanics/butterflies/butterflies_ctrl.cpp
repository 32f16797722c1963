/*
 * Keeps the butterfly views of the classic board in step with its grid. Init clears what a former
 * board left, subscribes to placed shapes and power-up flights, and has ButterflySpawning fill a
 * new level; after that each placed shape may bring more. Live views are held by kind in
 * _spawnedButterflies while spawning_ keeps the matching counts, so both change together through
 * the Increment and Decrement methods. A power-up move comes in two parts: one starts the flight,
 * the other settles the butterflies on their new cells.
 */
#include "gameplay/mechanics/butterflies/butterflies_ctrl.h"

#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/mechanics/butterflies/butterflies.h"
#include "gameplay/mechanics/moved_mechanics.h"
#include "shared/shell/app_state.h"

namespace Kestrel {

bool ButterfliesCtrl::CheckEnabled() const { return GameStates::Get().GameMode() == GameModes::Journey; }

void ButterfliesCtrl::Init(Node& parentContainer) {
  BaseSpecialMechanicSpawnCtrl::Init(parentContainer);
  // Both clean-ups come before the early return, so a level without butterflies also loses the old
  // views and subscriptions, and a second Init does not subscribe twice.
  Unsubscribe();
  RemoveButterflies();
  if (!isEnabled || ButterflyState::GetButterflyTargets().empty()) return;
  _gridCtrl = Scenes::Get().Find<GridCtrl>();
  if (!_gridCtrl) return;
  GameEvents::Get().OnShapePlaced.Subscribe(*this, &ButterfliesCtrl::OnMoveMade);
  ButterflyEvents::Get().TriggerFlyButterflyToMovementTargetCell.Subscribe(
      *this, &ButterfliesCtrl::OnFlyButterflyToMovementTargetCell);
  // Rebuilds the free cells first, also for a continued game.
  spawning_.SpawnInitialButterflies(*_gridCtrl);
}

void ButterfliesCtrl::RemoveButterflies() {
  // A new board brings its own; those of the last one are gone with it.
  for (const Handle<ButterflyCtrl>& butterfly : LiveButterflies()) {
    // LiveButterflies hands out a copy, so erasing from the lists during this walk is fine. The
    // count goes down while the butterfly still exists to be found by its handle.
    DecrementButterflySpawnCount(butterfly->ButterflyTypeIndex(), *butterfly);
    butterfly->GetNode().Destroy();
  }
  // Drops the emptied lists along with handles whose butterflies were already gone and were passed
  // over above.
  _spawnedButterflies.clear();
}

void ButterfliesCtrl::Unsubscribe() {
  GameEvents::Get().OnShapePlaced.Unsubscribe(*this);
  ButterflyEvents::Get().TriggerFlyButterflyToMovementTargetCell.Unsubscribe(*this);
}

// Makes the view for a butterfly the grid already holds, so it reads the cell's value and writes
// none.
void ButterfliesCtrl::Spawn(GridTileUiCtrl& tile) {
  if (!isEnabled || !tile.IsButterflyCell() || !ParentContainer || !butterflyContainer || !butterflyTemplate) return;
  const int kind = ButterflyState::GetButterflyTypeFromValue(tile.GetMechanicCellValue(MechanicBlockTypes::Butterfly));
  const auto target = ButterflyState::GetButterflyTargetForLutIndex(kind);
  if (!target) return;
  auto& butterfly = Instantiate<ButterflyCtrl>(*butterflyContainer, butterflyTemplate);
  // Placed here because Init sets no position for a resumed butterfly; for the other initial
  // states it picks an entry point itself.
  butterfly.GetNode().SetWorldPosition(tile.GetNode().WorldPosition());
  butterfly.GetNode().rotation = 0;
  butterfly.Init(target, ButterflyInitialState::ResumedGame, *this, tile);
  IncrementButterflySpawnCount(kind, butterfly);
}

ButterflyCtrl* ButterfliesCtrl::Spawn(int typeLutIndex, ButterflyInitialState initialState,
                                      GridTileUiCtrl* preassignedTarget) {
  if (!isEnabled) return nullptr;
  if (!ParentContainer || !butterflyContainer || !butterflyTemplate) {
    Log::Warning("[ButterfliesCtrl] a container or the butterfly template is missing");
    return nullptr;
  }
  // Without a preassigned cell the rules draw one. Cell and target are both settled before
  // anything is instantiated, so a failure leaves neither a view nor a count behind.
  GridTileUiCtrl* cell = preassignedTarget ? preassignedTarget : GetNewTarget();
  if (!cell) return nullptr;
  const auto target = ButterflyState::GetButterflyTargetForLutIndex(typeLutIndex);
  if (!target) return nullptr;
  auto& butterfly = Instantiate<ButterflyCtrl>(*butterflyContainer, butterflyTemplate);
  butterfly.Init(target, initialState, *this, *cell);
  IncrementButterflySpawnCount(typeLutIndex, butterfly);
  return &butterfly;
}

GridTileUiCtrl* ButterfliesCtrl::GetNewTarget() {
  const std::optional<Cell> cell = spawning_.GetNewTarget();
  return cell && _gridCtrl ? _gridCtrl->GetGridTileUiCtrlForPosition(cell->RowIdx, cell->ColIdx) : nullptr;
}

void ButterfliesCtrl::SetCellValue(int kind, GridTileUiCtrl& tile) {
  if (_gridCtrl) SetButterflyCellValueCmd::Execute(*_gridCtrl, kind, tile.RowIdx, tile.ColIdx);
}

void ButterfliesCtrl::ResetCellValue(int kind, GridTileUiCtrl& tile) {
  if (_gridCtrl) ResetButterflyCellValueCmd::Execute(*_gridCtrl, kind, tile.RowIdx, tile.ColIdx);
}

void ButterfliesCtrl::IncrementButterflySpawnCount(int kind, ButterflyCtrl& butterfly) {
  // The handle serves to find the view again, the count in spawning_ serves the rules; changing
  // one alone would let them drift apart.
  _spawnedButterflies[kind].emplace_back(butterfly);
  spawning_.IncrementButterflySpawnCount(kind);
}

void ButterfliesCtrl::DecrementButterflySpawnCount(int kind, ButterflyCtrl& butterfly) {
  auto& live = _spawnedButterflies[kind];
  const auto found = std::ranges::find(live, Handle<ButterflyCtrl>(butterfly));
  // A butterfly no longer listed has been taken off already, so the rules' count is left alone and
  // a repeated call does not lower it twice.
  if (found == live.end()) return;
  live.erase(found);
  spawning_.DecrementButterflySpawnCount(kind);
}

void ButterfliesCtrl::OnMoveMade(DraggableShapeCtrl&, int) {
  if (!_gridCtrl) return;
  // The rules count each spawn as it is drawn, so that the kinds still wanted change within the move; the butterfly
  // counts itself again as it is made.
  for (const ButterflySpawn& spawn : spawning_.SpawnAfterMove(*_gridCtrl)) {
    // With two of a kind out, the draw makes the count 3, this takes it back to 2, and the new
    // butterfly makes it 3 again. If Spawn fails, it rightly stays at 2.
    spawning_.DecrementButterflySpawnCount(spawn.kind);
    Spawn(spawn.kind, ButterflyInitialState::MoveToTarget,
          _gridCtrl->GetGridTileUiCtrlForPosition(spawn.cell.RowIdx, spawn.cell.ColIdx));
  }
}

// A fresh list without the handles of destroyed butterflies, so callers may change
// _spawnedButterflies while they walk it.
std::vector<Handle<ButterflyCtrl>> ButterfliesCtrl::LiveButterflies() const {
  std::vector<Handle<ButterflyCtrl>> live;
  for (const auto& [kind, butterflies] : _spawnedButterflies)
    for (const Handle<ButterflyCtrl>& butterfly : butterflies)
      if (butterfly) live.push_back(butterfly);
  return live;
}

void ButterfliesCtrl::OnFlyButterflyToMovementTargetCell(const CellPositionChangedDataModel& change,
                                                         GridTileUiCtrl& tile, float launchDelay) {
  // Needs the separate butterfly layer; a board that keeps the kind in the block's own value
  // starts no flight here.
  if (!_gridCtrl || !_gridCtrl->HasLayerForMechanic(MechanicBlockTypes::Butterfly)) return;
  for (const Handle<ButterflyCtrl>& butterfly : LiveButterflies()) {
    const GridTileUiCtrl* cell = butterfly->TargetCell();
    if (!cell || Vec2i(cell->RowIdx, cell->ColIdx) != change.originalPosition) continue;
    // Keeping the world place stops the butterfly from jumping when its parent changes.
    if (butterflyLaunchContainer) butterfly->GetNode().SetParent(*butterflyLaunchContainer, Node::Keep::WorldPlace);
    // Changes only where the flight goes. The butterfly's own cell and the grid value are dealt
    // with in OnMechanicsRepositioned.
    butterfly->SetMovementTargetCellOnly(&tile);
    // Holds handles, since the butterfly or the container may be gone by the time it lands.
    butterfly->FlyToTargetCell(launchDelay, [butterfly, container = butterflyContainer] {
      if (butterfly && container) butterfly->GetNode().SetParent(*container, Node::Keep::WorldPlace);
    });
  }
}

void ButterfliesCtrl::OnMechanicsRepositioned(const std::vector<CellPositionChangedDataModel>& changes) {
  const std::vector<int>* layer =
      _gridCtrl ? _gridCtrl->GetGridDataLayerForMechanic(MechanicBlockTypes::Butterfly) : nullptr;
  if (!layer) return;
  const std::vector<Handle<ButterflyCtrl>> live = LiveButterflies();
  std::vector<MovedMechanic> recorded;
  for (const Handle<ButterflyCtrl>& butterfly : live) {
    const GridTileUiCtrl* cell = butterfly->TargetCell();
    // A butterfly without a cell is still recorded, at (-1, -1), so that index i means the same
    // butterfly in live, recorded and moved.
    recorded.push_back({butterfly->ButterflyTypeIndex(), cell ? Vec2i(cell->RowIdx, cell->ColIdx) : Vec2i(-1)});
  }
  const auto moved = FollowMovedCells(*layer, changes, recorded, true);
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (!moved[i] || !live[i]) continue;
    GridTileUiCtrl* tile = _gridCtrl->GetGridTileUiCtrlForPosition(moved[i]->x, moved[i]->y);
    if (!tile) continue;
    // SetTargetCell is not used here because it would also reset the value of the cell left
    // behind. The new cell has to be set before the refresh, which reads its position and picks
    // idle or curtain from it.
    SetCellValue(live[i]->ButterflyTypeIndex(), *tile);
    live[i]->SetTargetCellOnly(*tile);
    live[i]->RefreshPositionAndSetIdle();
  }
}

}  // namespace Kestrel
