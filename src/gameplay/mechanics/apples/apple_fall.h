// The fall of the classic board's apples. One step moves every apple whose cell beneath is free down one row, the
// lowest first, and takes those already on the bottom row off the board, each counted once for the goal. The next
// step waits until the moved apples have landed; an apple that made a row full waits for that row to clear. A step
// starts after a line clear, a new bank, one of the board's repeated evaluations or a crate's release, and the bank
// waits while apples fall.
#pragma once

#include "gameplay/classic/mechanic_spawners.h"
#include "prelude.h"
#include "shared/data/board.h"
#include "shared/data/goals.h"

namespace Kestrel {

class AppleGridMovementCtrl;
class GridCtrl;
class GridTileUiCtrl;

enum class AppleMovementState : std::int32_t {
  None,
  Falling,
  FallingToClear,
  FallingAttached,
  FallingToBounce,
  FallingToCollect,
  Bouncing,
};
// Its short debug name: "None", "Falling", "Clear", "Attached", "Bounce", "Collect", "Bouncing" or "Undefined".
std::string_view DebugName(AppleMovementState state);

struct AppleDto {
  int cellIndex = 0;  // Column + row * 8.
  int AppleValue = 0;
  AppleMovementState movementState = AppleMovementState::None;
  bool HasMoved = false, IsMoving = false;
  bool shownCollected = false;  // Its collection was announced, which happens once an apple.
  // Its view, which shows its moves and reports their ends; without one a move lands at once. It goes when the apple
  // is seen leaving, before the apple leaves the registry.
  Handle<AppleGridMovementCtrl> _movementCtrl;

  int RowIdx() const { return cellIndex / kBoardSize; }
  int ColIdx() const { return cellIndex % kBoardSize; }
};

class AppleGridManagerCtrl : public Component {
 public:
  const std::map<int, AppleDto>& Apples() const { return apples_; }
  bool ApplesUpdatingGrid() const { return applesUpdatingGrid_; }

  // Takes the board, forgets the apples it had, and listens.
  void Init(GridCtrl& board);
  // Also removes their views.
  void ClearApples();
  void AddAppleToGridIndex(GridTileUiCtrl& tile, Handle<AppleGridMovementCtrl> movementCtrl = {});
  void TryUpdateApples();
  void TryMoveApplesDown();
  void CleanUpGridAfterCascadeInterruption();
  void RemoveAppleFromGrid(int row, int col);
  // The board's combined setter, then the apple layer.
  void SetCellValue(int row, int col, int value);
  // From the apple's view, or at once for an apple without one. False when the apple has left the registry meanwhile:
  // a step may count an apple on the bottom row while its view is still on the way there.
  bool MovementComplete(int cellIndex, const AppleGridMovementCtrl* view = nullptr);

 private:
  void OnDisable() override;
  void Unsubscribe();
  bool CanTravelThroughCell(int row, int col) const;
  bool IsBoxCell(const AppleDto& apple) const;
  AppleMovementState DetermineAppleMoveState(const AppleDto& apple,
                                             const std::map<int, AppleMovementState>& movedBefore) const;
  void MoveToNewCell(AppleDto& apple, AppleMovementState state, int order);
  void ShowCollected(AppleDto& apple);
  void StartApplesUpdatingGrid();
  void StopApplesUpdatingGrid();
  Routine PollGridState(std::vector<int> applesToPoll, int applesInClear);
  Routine BottomRowFailSafe(int cellIndex);

  Handle<GridCtrl> board_;
  std::map<int, AppleDto> apples_;
  bool applesUpdatingGrid_ = false;
};

// Puts the board's apples into the manager when the board is loaded, when a placed shape brings some and when a crate's
// apple lands, and moves them with their cells when a power-up does.
class AppleSpawnCtrl : public BaseSpecialMechanicSpawnCtrl {
 public:
  Handle<AppleGridManagerCtrl> appleGridManagerCtrl;
  Template appleViewTemplate;  // Carries an AppleViewCtrl and an AppleGridMovementCtrl.

  AppleSpawnCtrl() { MechanicTypes = {MechanicBlockTypes::Apple}; }

  bool CheckEnabled() const override;
  void Init(Node& parentContainer) override;
  void Spawn(GridTileUiCtrl& tile) override;
  void OnMechanicsRepositioned(const std::vector<CellPositionChangedDataModel>& changes) override;
  void ReparentMechanic(GridTileUiMovementCtrl* movement, int row, int col) override;
  void OnShapeDropped(const std::vector<Cell>& cells);

 private:
  void OnDisable() override;
  void Unsubscribe();
  // Its view, made at the tile; none without the template.
  Handle<AppleGridMovementCtrl> MakeView(GridTileUiCtrl& tile);
  // The view back on the tile, showing the tile's apple, and registered there.
  void SetAppleToPosition(Handle<AppleGridMovementCtrl> view, GridTileUiCtrl& tile);

  Handle<GridCtrl> gridCtrl_;
};

}  // namespace Kestrel
