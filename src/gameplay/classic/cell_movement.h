// The shuffle and the magnet move blocks from cell to cell. The board's data changes at once; these controllers only
// play the move on the tiles: each moved picture flies from its old cell to its new one along a curve, swelling with
// a shadow, and carries the mechanic views that lie on it. A picture ends under its own tile but over the new cell,
// until the power-up redraws the board and puts the pictures back with `ResetPosition`.
#pragma once

#include "engine/anim/curve.h"
#include "gameplay/scoring/start_finish_actions.h"
#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

class GridCtrl;
class GridTileUiCtrl;

struct CellMovementConfig {
  bool orderCells = false, rowFirst = false, rowDescending = false, columnDescending = false;
  float delayBetweenCells = 0, delayBetweenRows = 0, delayBetweenColumns = 0, delayBeforeMovement = 0;
  float cellMovementTime = 0;
  float delayAfterMovement = 0;  // For the power-up, after the batch.
  Curve cellMovementCurve;       // The share of the way over the share of the time.
  Curve cellScaleCurve;          // Added to the scale; 0 is the normal size.
  bool showShadow = false;
  float shadowAlpha = 0.2f;
  float scaleCurveMaxValue = 0.35f;   // The added scale at which the shadow is at its full offset...
  float shadowPositionMaxValue = 20;  // ...which is this, down and to the right.
  // Raised around each tile's move. Shared by every copy of the settings.
  std::shared_ptr<StartFinishActionsDataModel> startFinishActions = std::make_shared<StartFinishActionsDataModel>();
};

struct CellPositionMovementDataModel {
  Handle<GridTileUiCtrl> gridTile, targetTile;  // At the old and at the new place.
  CellPositionChangedDataModel positions;
  Vec2 initialPosition{}, targetPosition{};  // The two tiles' world positions.
  std::vector<MechanicBlockTypes> mechanicsToReposition;
  std::shared_ptr<StartFinishActionsDataModel> movementStartFinishActions;
  std::shared_ptr<const CellMovementConfig> movementConfig;
};

// The moves of one batch are sorted by their new places, when the settings ask for it: by row or by column first,
// each in its own direction, the other breaking ties.
void SortCellMovements(std::vector<CellPositionMovementDataModel>& moves, const CellMovementConfig& config);

// On each board tile: plays that tile's moves.
class GridTileUiMovementCtrl : public Component {
 public:
  struct MechanicParent {
    std::vector<MechanicBlockTypes> mechanics;
    Handle<Node> parent;
  };

  Handle<GridTileUiCtrl> tile;
  Handle<Node> movementTarget;  // The picture that moves.
  Handle<Node> defaultMechanicParent;
  std::vector<MechanicParent> mechanicParents;
  Handle<Image> shadow;

  virtual void MoveToPosition(CellPositionMovementDataModel move, std::function<void()> onComplete = {});
  // The first entry that lists the kind, else the default; null when neither is set.
  Node* GetTransformParentForMechanic(MechanicBlockTypes mechanic) const;
  // Nothing for a missing view, or where no parent is set.
  void ReparentMechanic(MechanicBlockTypes mechanic, Node* view) const;
  void SetParent(Node& parent) { movementTarget->SetParent(parent, Node::Keep::WorldPlace); }
  void ResetParent();
  void ResetPosition();
  Node& MovementTarget() const { return *movementTarget; }
  int RowIdx() const;
  int ColIdx() const;

 private:
  void OnCreate() override;
  Routine Play(CellPositionMovementDataModel move, std::function<void()> onComplete);
  void Place(const CellPositionMovementDataModel& move, float time);

  Vec2 initialPosition_{}, initialScale_{1, 1};
  Handle<Node> initialParent_;
  int initialSibling_ = 0;
};

// On the board: orders a power-up's moves and spaces them in time.
class GridCellMovementCtrl : public Component {
 public:
  Handle<GridCtrl> grid;
  Handle<Node> sortOrderParentCanvas;  // Draws the moving pictures above the board, when set.
  std::shared_ptr<const CellMovementConfig> config = std::make_shared<CellMovementConfig>();
  StartFinishActionsDataModel overallStartFinishActions;

  // Awaited by the power-up. A moved cell whose tile has no movement controller is skipped.
  virtual Routine MoveCells(std::vector<CellPositionChangedDataModel> movedCells,
                            std::vector<MechanicBlockTypes> mechanics);
};

}  // namespace Kestrel
