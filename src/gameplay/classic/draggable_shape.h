// One shape of the bank, and the pointer input that makes a move of it: the player presses it, drags it while the
// engine previews where it would land, and lets go. An accepted drop goes on to the bank; a refused one returns to its
// slot.
#pragma once

#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/shape_data.h"
#include "gameplay/classic/shape_display.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "prelude.h"

namespace Kestrel {

class ShapeBankCtrl;
struct IDebugConfig;

// The board cell (column, row) under the top-left corner of a shape of these world extents that is centred there: the
// cell to which a drop there goes, which may lie off the board.
Vec2i TopLeftCellUnder(Vec2 center, Vec2 extents);

struct IDraggable {
  bool CanDrag = true;
  bool WasDroppedOnValidTarget = false;
};

enum class ShapeMovementStates { None, OnPointerDown, OnBeginDrag, OnDrag, OnEndDrag, OnPointerUp };

class DraggableShapeCtrl : public Palefern::BaseUiRectCtrl,
                           public IDraggable,
                           public IData,
                           public IPointerHandler,
                           public IDragHandler {
 public:
  static constexpr const char* GameAppState = "game";
  static constexpr float BlockHeight = 128;

  Handle<Group> fadeGroup;
  Handle<ShapeUIDisplayCtrl> shapeUIDisplayCtrl;
  Handle<Text> debugLabel;
  // A hold starts; its drop is accepted; it returns to the bank (raised before the shape moves).
  Event<> dragStartEvent, dragEndEvent, dragEndOnBankEvent;

  Handle<ShapeBankCtrl> shapeBankCtrl;
  int shapeIdx = 0;  // The slot.
  Kestrel::FigureId FigureId = Kestrel::FigureId::None;
  Rect UnscaledLocalBoundingBox;
  bool isPlacedOnBoard = false;
  ShapeMovementStates shapeMovementState = ShapeMovementStates::None;

  void Initialize(int slot);
  void SetNewData(std::shared_ptr<ShapeDTO> dto);
  // Takes the present position and scale as those to return to.
  void SetStartValues();
  // What the record forces, as in the tutorial, or else the result of the last placeability test.
  bool CanBePlaced() const;
  // Derives CanDrag and the tint from CanBePlaced.
  void HandleCanBePlaced();
  const std::vector<Handle<BlockCtrl>>& BlockCtrls() const { return shapeUIDisplayCtrl->BlockCtrls; }
  CellValueIterator GetCellValueIterator() const;
  // From the pointer to the shape's centre, for a hold that started at `start`.
  Vec2 CalculateDragOffset(Vec2 current, Vec2 start) const;

  void SetNameAndEnableText(std::string name);
  void SetDebugTextActive(bool active);

  void OnPointerDown(const Pointer& pointer) override;
  void OnBeginDrag(const Pointer&) override { shapeMovementState = ShapeMovementStates::OnBeginDrag; }
  void OnDrag(const Pointer& pointer) override;
  void OnPointerUp(const Pointer& pointer) override;
  void OnEndDrag(const Pointer&) override { shapeMovementState = ShapeMovementStates::OnEndDrag; }
  // A held shape goes back to the bank, placing nothing; the rest of its press is ignored.
  void CancelDrag();

 private:
  void Inject(Container& container) override;
  void OnEnable() override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;
  void OnAppStateChanged();

  bool IsHeld() const;
  void PositionShapeWithOffset(Vec2 pointer);
  bool UpdatePlacementIntent(bool wantToPlace);
  void ResetDraggedShape();
  void SetShapeShadowActive(bool active);

  std::shared_ptr<IDebugConfig> debugConfig_;
  Vec2 dragStartPos_{}, dragStartScale_{1, 1}, dragStartPointerPos_{};
};

}  // namespace Kestrel
