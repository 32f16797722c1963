/*
 * Keeps a registry of apples by cell index and drops them down the classic board one row per step.
 * TryMoveApplesDown writes registry and board values at once, hands each move to the apple's view
 * and starts PollGridState, which waits for landings and then takes the next step or has the board
 * evaluate a full row. The spawner fills the registry from dropped shapes, released crate apples
 * and repositioned cells. Showing an apple as collected and taking it off the board are separate
 * acts, so the registry can hold an apple whose view has already gone.
 */
#include "gameplay/mechanics/apples/apple_fall.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/cell_movement.h"
#include "gameplay/classic/grid.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/mechanics/apples/apple_crates.h"
#include "gameplay/mechanics/apples/apple_views.h"
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/presentation/ui_manager.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

using enum AppleMovementState;

constexpr int kBottomRow = kBoardSize - 1;
// In seconds, counted from the moment an apple is registered on the bottom row.
constexpr double kFailSafeTimeout = 1.25;

constexpr auto& FallingApples() { return DynamicGridElements::DynamicGridElement_Mechanic_Apples; }

}  // namespace

std::string_view DebugName(AppleMovementState state) {
  // Indexed by the enum's numeric value, so the order must match AppleMovementState.
  constexpr std::array<std::string_view, 7> names{"None",   "Falling", "Clear",   "Attached",
                                                  "Bounce", "Collect", "Bouncing"};
  // A negative state becomes a huge unsigned index, so the one bound check below covers both ends.
  const auto index = static_cast<std::size_t>(state);
  return index < names.size() ? names[index] : "Undefined";
}

// Dropping the old listeners first keeps a repeated Init from hearing each event twice. The
// registry is emptied without destroying view nodes: OnMechanicsRepositioned relies on that to
// register the same views again, while a caller that wants them gone calls ClearApples first.
void AppleGridManagerCtrl::Init(GridCtrl& board) {
  Unsubscribe();
  board_ = board;
  apples_.clear();
  if (GridEventsCtrl* events = GridEventsCtrl::Instance())
    events->cellsClearedEvent.Subscribe(*this, &AppleGridManagerCtrl::TryUpdateApples);
  GameEvents::Get().OnShapesGenerated.Subscribe(*this, &AppleGridManagerCtrl::CleanUpGridAfterCascadeInterruption);
  AppleEvents::Get().TryUpdateApples.Subscribe(*this, &AppleGridManagerCtrl::TryUpdateApples);
  AppleEvents::Get().TryCleanUpAppleGrid.Subscribe(*this, &AppleGridManagerCtrl::CleanUpGridAfterCascadeInterruption);
}

void AppleGridManagerCtrl::OnDisable() { Unsubscribe(); }

void AppleGridManagerCtrl::Unsubscribe() {
  if (GridEventsCtrl* events = GridEventsCtrl::Instance()) events->cellsClearedEvent.Unsubscribe(*this);
  GameEvents::Get().OnShapesGenerated.Unsubscribe(*this);
  AppleEvents::Get().TryUpdateApples.Unsubscribe(*this);
  AppleEvents::Get().TryCleanUpAppleGrid.Unsubscribe(*this);
}

// The registry is emptied before the first view is destroyed, so a landing reported during the
// destruction finds no apple and changes nothing.
void AppleGridManagerCtrl::ClearApples() {
  StopApplesUpdatingGrid();
  for (const auto& [index, apple] : std::exchange(apples_, {}))
    if (apple._movementCtrl) apple._movementCtrl->GetNode().Destroy();
}

// Replaces whatever the registry held for this cell. The value is read from the tile, so the apple
// must be on the board before this call. The new entry starts with HasMoved false, which is what
// lets the fail-safe act on it.
void AppleGridManagerCtrl::AddAppleToGridIndex(GridTileUiCtrl& tile, Handle<AppleGridMovementCtrl> movementCtrl) {
  const int index = BoardUtils::GetGridIdx(tile.RowIdx, tile.ColIdx);
  if (movementCtrl) movementCtrl->Init(*this, tile);
  apples_.insert_or_assign(
      index,
      AppleDto{.cellIndex = index, .AppleValue = tile.GetAppleCellValue(), ._movementCtrl = std::move(movementCtrl)});
  if (tile.RowIdx == kBottomRow) BottomRowFailSafe(index);
}

// The hit stop is raised only when this update arrives while an earlier fall is still under way.
void AppleGridManagerCtrl::TryUpdateApples() {
  if (applesUpdatingGrid_) AppleEvents::Get().AppleHitStop.Raise();
  TryMoveApplesDown();
}

// One step of the fall. It runs over a copy of the indices because the loop erases and inserts
// registry entries as it goes.
void AppleGridManagerCtrl::TryMoveApplesDown() {
  if (!board_) return;
  std::vector<int> order;  // The lowest row first, then from the left.
  for (const auto& [index, apple] : apples_) order.push_back(index);
  // Lowest first lets a stack fall together. With apples at 42 and 50 (rows 5 and 6, column 2), 50
  // moves to 58 and empties its cell, so 42 can then move to 50; the other way round 42 would find
  // its way blocked.
  std::ranges::stable_sort(order, [](int a, int b) {
    return a / kBoardSize != b / kBoardSize ? a / kBoardSize > b / kBoardSize : a % kBoardSize < b % kBoardSize;
  });

  std::vector<int> moved;
  std::set<int> rowsReached;
  for (const int index : order) {
    AppleDto& apple = apples_.at(index);
    // An apple in a box neither falls nor is collected, even on the bottom row.
    if (IsBoxCell(apple)) continue;
    const int row = apple.RowIdx(), col = apple.ColIdx();
    if (row < kBottomRow) {
      if (!CanTravelThroughCell(row + 1, col)) continue;
      // A copy, because erasing the old entry ends the life of what `apple` refers to.
      AppleDto fallen = apple;
      fallen.cellIndex = index + kBoardSize;
      apples_.erase(index);
      apples_.insert_or_assign(fallen.cellIndex, fallen);
      SetCellValue(row, col, 0);
      SetCellValue(row + 1, col, fallen.AppleValue);
      moved.push_back(fallen.cellIndex);
      rowsReached.insert(row + 1);
    } else {
      // An apple that fell here is shown collected by MovementComplete when its view lands; one
      // that never moved has no landing to wait for.
      if (!apple.HasMoved) ShowCollected(apple);
      // Taken before the removal, which destroys the entry.
      const int value = apple.AppleValue;
      RemoveAppleFromGrid(row, col);
      AppleState::SetCollected(value);
    }
  }
  // Ends the chain of steps. A step that only took apples off the bottom row ends here too.
  if (moved.empty()) return StopApplesUpdatingGrid();

  std::set<int> clearing;
  // Only rows that an apple has just entered are asked whether they are full.
  for (const int row : rowsReached)
    if (board_->IsValidRowClear(row, false)) clearing.insert(row);
  GameEvents::Get().TriggerSaveGame.Raise();

  // Lower apples come first in `moved`, so an apple's state can follow that of the one it falls on.
  std::map<int, AppleMovementState> states;
  std::vector<int> toPoll;
  int inClear = 0, counter = 0;
  for (const int index : moved) {
    AppleDto& apple = apples_.at(index);
    const bool clears = clearing.contains(apple.RowIdx());
    const AppleMovementState state = clears ? FallingToClear : DetermineAppleMoveState(apple, states);
    states[index] = state;
    if (clears) {
      toPoll.push_back(index);
      ++inClear;
    }
    // Clearing apples get order 0. The others get the running count, which attached apples do not
    // raise: Clear, Attached, Falling, Falling receive 0, 0, 0, 1.
    MoveToNewCell(apple, state, clears ? 0 : counter);
    if (state != FallingToClear && state != FallingAttached) ++counter;
  }
  // With no row to clear, the lowest, leftmost moved apple stands for the whole step, and its
  // landing alone releases the next one.
  if (toPoll.empty()) toPoll.push_back(moved.front());
  StartApplesUpdatingGrid();
  PollGridState(toPoll, inClear);
}

// An apple directly above one that moved in this step takes over its state, so a whole column acts
// alike: if 58 falls to collect, 50 above it gets FallingToCollect although it is only in row 6.
// Above a clearing apple the state becomes FallingAttached, which the apples higher up then
// inherit in turn.
AppleMovementState AppleGridManagerCtrl::DetermineAppleMoveState(
    const AppleDto& apple, const std::map<int, AppleMovementState>& movedBefore) const {
  if (const auto beneath = movedBefore.find(apple.cellIndex + kBoardSize); beneath != movedBefore.end())
    return beneath->second == FallingToClear ? FallingAttached : beneath->second;
  if (apple.RowIdx() == kBottomRow) return FallingToCollect;
  return CanTravelThroughCell(apple.RowIdx() + 1, apple.ColIdx()) ? Falling : FallingToBounce;
}

// The apples just moved stand on their new cells; the views may still be on their way there.
void AppleGridManagerCtrl::MoveToNewCell(AppleDto& apple, AppleMovementState state, int order) {
  // Set before the view is told, since a move without a view completes inside this call and
  // MovementComplete resets the state and IsMoving. HasMoved stays true and keeps the fail-safe
  // from firing.
  apple.movementState = state;
  apple.HasMoved = true;
  apple.IsMoving = state != None;
  GridTileUiCtrl* tile = board_->GetGridTileUiCtrlForPosition(apple.RowIdx(), apple.ColIdx());
  if (apple._movementCtrl && tile)
    apple._movementCtrl->MoveToNewCell(*tile, state, order);
  else
    MovementComplete(apple.cellIndex);
}

// A null `view` skips the identity check. On the bottom row the apple is only shown collected
// here; its entry and cell value stay until the next step removes and counts it.
bool AppleGridManagerCtrl::MovementComplete(int cellIndex, const AppleGridMovementCtrl* view) {
  const auto found = apples_.find(cellIndex);
  if (found == apples_.end()) return false;
  AppleDto& apple = found->second;
  if (view && apple._movementCtrl.Get() != view) return false;  // Another apple's landing, late.
  apple.movementState = None;
  apple.IsMoving = false;
  if (apple.RowIdx() == kBottomRow) ShowCollected(apple);
  return true;
}

void AppleGridManagerCtrl::ShowCollected(AppleDto& apple) {
  // The flag is set before the event goes out, so a second call, even one made by a listener,
  // returns at once.
  if (std::exchange(apple.shownCollected, true)) return;
  // The registry may change while the event is heard: what is needed of the apple is taken first.
  const Cell cell{apple.RowIdx(), apple.ColIdx()};
  if (const Handle<AppleGridMovementCtrl> view = std::exchange(apple._movementCtrl, {})) view->GetNode().Destroy();
  AppleEvents::Get().AppleCollected.Raise(GetAppleTargetFromCellValueQry::Execute(apple.AppleValue), cell);
}

// The indices are taken by value because the caller's vector is gone by the time the coroutine
// resumes.
Routine AppleGridManagerCtrl::PollGridState(std::vector<int> applesToPoll, int applesInClear) {
  // Even apples without views take at least a frame per step, so steps do not call each other
  // recursively.
  co_await NextFrame();
  co_await While([this, applesToPoll] {
    // An apple that has left the registry or lost its view counts as landed, so it cannot hold up
    // the fall.
    return std::ranges::any_of(applesToPoll, [this](int index) {
      const auto found = apples_.find(index);
      return found != apples_.end() && found->second.IsMoving && found->second._movementCtrl;
    });
  });
  if (applesInClear == 0)
    TryMoveApplesDown();
  else if (board_)
    board_->EvalCellValues();  // Its clear starts the next step.
}

// An apple that arrives on the bottom row without falling there would otherwise wait for the next step to be seen
// collected.
Routine AppleGridManagerCtrl::BottomRowFailSafe(int cellIndex) {
  co_await Seconds(kFailSafeTimeout);
  // Looked up afresh after the wait, as the apple may have left meanwhile. One that has moved or
  // sits in a box is left alone. Otherwise only the showing is done here; counting and removal
  // remain with the next step.
  const auto found = apples_.find(cellIndex);
  if (found == apples_.end() || found->second.HasMoved || found->second.movementState != None ||
      IsBoxCell(found->second))
    co_return;
  Log::Info("$[JQ][AppleGridMovementCtrl][MoveToNewCell][QAV-2941] -> apple {} FAILSAFE KICKED IN", cellIndex);
  ShowCollected(found->second);
}

// Shows every unboxed apple on the bottom row as collected, including those that fell there and
// whose views have not reported landing. The step that follows then removes and counts them and
// drops the rest.
void AppleGridManagerCtrl::CleanUpGridAfterCascadeInterruption() {
  if (!board_)
    return ZentrioLogger::LogError("[JQ][AppleGridManagerCtrl][EvalStartingCellValues] -> _gridCtrl is null");
  for (auto& [index, apple] : apples_)
    if (apple.RowIdx() == kBottomRow && !IsBoxCell(apple)) ShowCollected(apple);
  TryMoveApplesDown();
}

// Any reference to the apple's registry entry is invalid after this.
void AppleGridManagerCtrl::RemoveAppleFromGrid(int row, int col) {
  apples_.erase(BoardUtils::GetGridIdx(row, col));
  SetCellValue(row, col, 0);
}

void AppleGridManagerCtrl::SetCellValue(int row, int col, int value) {
  board_->SetCellValueOnly(row, col, value);
  board_->SetCellValueForMechanicType(MechanicBlockTypes::Apple, row, col, value);
}

// A position without a tile counts as blocked, and so does an empty cell that carries one of the
// apple-blocking mechanics.
bool AppleGridManagerCtrl::CanTravelThroughCell(int row, int col) const {
  const GridTileUiCtrl* tile = board_->GetGridTileUiCtrlForPosition(row, col);
  if (!tile || !tile->IsEmpty()) return false;
  return std::ranges::none_of(AppleConstants::AppleBlockingMechanics, [&](MechanicBlockTypes mechanic) {
    return board_->HasMechanicOnCell(row, col, mechanic);
  });
}

bool AppleGridManagerCtrl::IsBoxCell(const AppleDto& apple) const {
  return board_->HasMechanicOnCell(apple.RowIdx(), apple.ColIdx(), MechanicBlockTypes::Box);
}

// Called on every step that moves an apple, but acts only on the first, so each registration is
// matched by one deregistration in StopApplesUpdatingGrid.
void AppleGridManagerCtrl::StartApplesUpdatingGrid() {
  if (std::exchange(applesUpdatingGrid_, true)) return;
  AppleEvents::Get().ApplesAreUpdatingGridValues.Raise(true);
  DynamicGridElementState::RegisterUpdatingDynamicGridElement(FallingApples());
}

void AppleGridManagerCtrl::StopApplesUpdatingGrid() {
  if (!std::exchange(applesUpdatingGrid_, false)) return;
  AppleEvents::Get().ApplesAreUpdatingGridValues.Raise(false);
  DynamicGridElementState::DeregisterDynamicGridElement(FallingApples());
}

bool AppleSpawnCtrl::CheckEnabled() const { return GameStates::Get().GameMode() == GameModes::Journey; }

void AppleSpawnCtrl::Init(Node& parentContainer) {
  BaseSpecialMechanicSpawnCtrl::Init(parentContainer);
  // Comes before the enabled check, so a board without apples also drops the listeners of the
  // previous one.
  Unsubscribe();
  if (!isEnabled) return;
  gridCtrl_ = Scenes::Get().Find<GridCtrl>();
  if (GridEventsCtrl* events = GridEventsCtrl::Instance())
    events->shapeDroppedEvent.Subscribe(
        *this, [this](const std::vector<Cell>& cells, IData&, Node&) { OnShapeDropped(cells); });
  AppleCrateEvents::Get().SpawnNewAppleOnCell.Subscribe(*this, &AppleSpawnCtrl::Spawn);
  if (!appleGridManagerCtrl) appleGridManagerCtrl = GetNode().Add<AppleGridManagerCtrl>();
  // Has to precede the manager's Init, which would forget the apples and leave their view nodes
  // behind.
  appleGridManagerCtrl->ClearApples();  // The views of the board that was there before.
  if (gridCtrl_) appleGridManagerCtrl->Init(*gridCtrl_);
}

void AppleSpawnCtrl::OnDisable() { Unsubscribe(); }

void AppleSpawnCtrl::Unsubscribe() {
  if (GridEventsCtrl* events = GridEventsCtrl::Instance()) events->shapeDroppedEvent.Unsubscribe(*this);
  AppleCrateEvents::Get().SpawnNewAppleOnCell.Unsubscribe(*this);
}

// Without a view template the apple still falls and counts, landing at once.
void AppleSpawnCtrl::Spawn(GridTileUiCtrl& tile) {
  // A tile without an apple value is ignored, so the value must be in place before Spawn is
  // called.
  if (isEnabled && appleGridManagerCtrl && tile.GetAppleCellValue() > 0)
    appleGridManagerCtrl->AddAppleToGridIndex(tile, MakeView(tile));
}

Handle<AppleGridMovementCtrl> AppleSpawnCtrl::MakeView(GridTileUiCtrl& tile) {
  if (!appleViewTemplate || !ParentContainer) return {};
  Node& node = Instantiate(*ParentContainer, appleViewTemplate);
  auto* view = node.Find<AppleViewCtrl>(Search::IncludeInactive);
  auto* movement = node.Find<AppleGridMovementCtrl>(Search::IncludeInactive);
  // Both components are required. If either is absent the new node is destroyed again, and the
  // empty handle lets the apple fall without a picture.
  if (!view || !movement) {
    ZentrioLogger::LogError(view ? "[Spawn] -> appleMovementCtrl is null" : "[Spawn] -> appleViewCtrl is null",
                            LogContext::AppleSpawnCtrl);
    node.Destroy();
    return {};
  }
  view->Init(tile);
  node.position = UiHelpers::GetRelativeCellPosition(tile, *ParentContainer);
  return *movement;
}

void AppleSpawnCtrl::SetAppleToPosition(Handle<AppleGridMovementCtrl> view, GridTileUiCtrl& tile) {
  if (view && ParentContainer) {
    view->GetNode().position = UiHelpers::GetRelativeCellPosition(tile, *ParentContainer);
    if (auto* picture = view->GetNode().Get<AppleViewCtrl>()) picture->Init(tile);
  }
  // Registers the apple even when it has no view. The handle is moved from, so this must stay the
  // last use of it.
  appleGridManagerCtrl->AddAppleToGridIndex(tile, std::move(view));
}

// Back in the container the view keeps its place, over the cell it was carried to, until the registry follows.
void AppleSpawnCtrl::ReparentMechanic(GridTileUiMovementCtrl* movement, int row, int col) {
  if (!appleGridManagerCtrl) return;
  const auto& apples = appleGridManagerCtrl->Apples();
  const auto found = apples.find(BoardUtils::GetGridIdx(row, col));
  if (found == apples.end() || !found->second._movementCtrl) return;
  Node& view = found->second._movementCtrl->GetNode();
  // With a movement controller the view is handed over to travel with its cell; a null one means
  // the journey is over.
  if (movement)
    movement->ReparentMechanic(MechanicBlockTypes::Apple, &view);
  else if (ParentContainer)
    view.SetParent(*ParentContainer, Node::Keep::WorldPlace);
}

void AppleSpawnCtrl::OnShapeDropped(const std::vector<Cell>& cells) {
  if (!gridCtrl_) return;
  for (const Cell& cell : cells) {
    if (!BlockTypes::IsAppleCell(cell.Value)) continue;
    // The apple layer is written before Spawn, which reads the tile's apple value.
    gridCtrl_->SetCellValueForMechanicType(MechanicBlockTypes::Apple, cell.RowIdx, cell.ColIdx, cell.Value);
    if (GridTileUiCtrl* tile = gridCtrl_->GetGridTileUiCtrlForPosition(cell.RowIdx, cell.ColIdx)) Spawn(*tile);
  }
}

// An apple goes with its cell; one whose cell did not move stays.
void AppleSpawnCtrl::OnMechanicsRepositioned(const std::vector<CellPositionChangedDataModel>& changes) {
  // Rebuilds the registry after cells have moved, reusing the existing views. Apples are matched
  // against a snapshot of their old places, so two that swap cells cannot overwrite each other
  // midway.
  if (!gridCtrl_ || !appleGridManagerCtrl || !gridCtrl_->HasLayerForMechanic(MechanicBlockTypes::Apple)) return;
  AppleGridManagerCtrl& manager = *appleGridManagerCtrl;
  struct Placed {
    Vec2i place;
    Handle<AppleGridMovementCtrl> view;
  };
  std::vector<Placed> snapshot;
  for (const auto& [index, apple] : manager.Apples())
    snapshot.push_back({{apple.RowIdx(), apple.ColIdx()}, apple._movementCtrl});
  manager.Init(*gridCtrl_);
  for (int row = 0; row < kBoardSize; ++row) {
    for (int col = 0; col < kBoardSize; ++col) {
      // The layer is read at the new places. If a change leads from (2,3) to (5,3), the scan meets
      // the apple at row 5, finds its view in the snapshot under (2,3) and registers it at index
      // 43.
      if (gridCtrl_->GetValueOfCellForMechanicType(MechanicBlockTypes::Apple, row, col) <= 0) continue;
      const auto change = std::ranges::find(changes, Vec2i{row, col}, &CellPositionChangedDataModel::currentPosition);
      if (change == changes.end()) continue;
      const auto from = std::find_if(snapshot.rbegin(), snapshot.rend(),
                                     [&](const Placed& apple) { return apple.place == change->originalPosition; });
      GridTileUiCtrl* tile = gridCtrl_->GetGridTileUiCtrlForPosition(row, col);
      if (from == snapshot.rend() || !tile) continue;
      // Copied out because the erase below invalidates `from`.
      const Handle<AppleGridMovementCtrl> view = from->view;
      // A reverse iterator's base lies one element past the one it denotes, so stepping on once
      // before taking the base gives the matched element itself. Erasing it keeps the last loop
      // from registering this apple again at its old place.
      snapshot.erase(std::next(from).base());
      SetAppleToPosition(view, *tile);
    }
  }
  // What is left matched no change and is registered again where it stood, with the view it had.
  for (const Placed& apple : snapshot)
    if (GridTileUiCtrl* tile = gridCtrl_->GetGridTileUiCtrlForPosition(apple.place.x, apple.place.y))
      manager.AddAppleToGridIndex(*tile, apple.view);
}

}  // namespace Kestrel
