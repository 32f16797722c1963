// A piece of the open puzzle: its picture, with an invisible block over each of its cells, which the player presses,
// drags and drops. It knows three places: where it belongs on the board (its target), its socket in the bank, and
// where the present touch began. Pressed, it leaves its socket at board size and rides above the finger, higher the
// higher the finger goes when the configuration asks; released, the board decides where it ends.
#pragma once

#include "engine/ui/input.h"
#include "engine/ui/stage.h"
#include "prelude.h"
#include "shared/data/presentation.h"
#include "shared/data/puzzles.h"

namespace Kestrel {

class ImageWithAspectRatioFilterCtrl;
class PuzzleGameGridCtrl;
class PuzzlePieceBankGridItemCtrl;
class SequencerCtrl;

enum class ShapeMovementStates;

// Where the centre of a piece of this height rides above a pointer at `pointerY`, for a press at `pressY`: half its
// height plus an offset that goes from `minOffset` at the press height to `maxOffset` at the top of the screen.
Vec2 PuzzleDragOffset(float pressY, float pointerY, float pieceHeight, Vec2 minOffset, Vec2 maxOffset);

// A rectangle that can be picked up: what it returns to, and where its drag began.
class DraggableCtrl : public Component {
 public:
  Handle<Node> _rectTransform;  // Its own node unless set.
  Handle<Group> _fadeGroup;
  Handle<Node> _canvasTrans;

  Node& GetRectTransform() const { return _rectTransform ? *_rectTransform : GetNode(); }
  void SetCanvasTransform(Node& container) { _canvasTrans = container; }
  // Its place now is where it belongs.
  void CacheTargetValues();
  void SetValuesToTargetValues();
  void CacheCurrentToStartRtCache() { _startDragRtCache.emplace(GetRectTransform()); }
  void RestoreStartRtCache();
  void SetFadeGroupAlpha(float alpha);
  void SetBlocksRaycasts(bool blocks);

  Vec2 _targetPos{}, _targetScale{1, 1}, _targetAnchorMin{}, _targetAnchorMax{};
  Handle<Node> _targetParent;

 protected:
  // The base puts the rectangle at the pointer.
  virtual void OnDragMoved(const Pointer& pointer);

  Vec2 _startDragPosition{};
  std::optional<UiRectCacheDataModel> _startDragRtCache;
};

// One slot of a piece's box; over a cell of the picture unless MainGridIdx is -1.
class PuzzlePieceDraggableBlockCtrl : public Component {
 public:
  Handle<Image> _img;
  int MainGridIdx = -1;
  int CurrentOverlappingGridIdx = -1;
};

class PuzzlePieceDraggableCtrl : public DraggableCtrl, public IPointerHandler, public IDragHandler {
 public:
  bool _isUnlocked = false;
  Handle<ImageWithAspectRatioFilterCtrl> _imageWithAspectRatioFilterCtrl;
  Handle<Node> _blocksContainer, _goldSheen;
  Handle<SequencerCtrl> pieceMovedToBankSequencer, piecePlacedIncorrectlySequencer, piecePlacedCorrectlySequencer;
  // Enabled while a finger holds the piece and while it lands, which is all that changes then.
  Handle<Lifted> _lifted;

  Handle<PuzzleGameGridCtrl> _puzzleGameGridCtrl;
  Handle<PuzzlePieceBankGridItemCtrl> _bankGridItemCtrl;
  int _dataIdx = -1;  // In the puzzle's pieces.
  Vec2 _minDragOffset{}, _maxDragOffset{};
  std::shared_ptr<PuzzlePieceProgressDTO> PieceProgressDTO;  // Shared with the placement record.
  PuzzlePieceGridData PuzzlePieceGridData;
  std::optional<UiRectCacheDataModel> _rectTransformCacheForBank;
  std::vector<Handle<PuzzlePieceDraggableBlockCtrl>> _blockCtrls, _validBlockCtrls;
  ShapeMovementStates _movementState{};

  std::string PieceId() const { return PieceProgressDTO ? PieceProgressDTO->pieceId : ""; }
  int GetDataIdx() const { return _dataIdx; }

  void OnPieceInteractionStarted();
  void OnPiecePickedUp();
  void OnPiecePlaced(bool placedOnBoard, bool correctPlacement);
  void CreateBlocks();
  void SetIsUnlocked(bool unlocked);
  void SetGoldSheen(const std::string& puzzleId);
  void SetSprite(const Sprite& sprite);
  void CacheBankPosition() { _rectTransformCacheForBank.emplace(GetRectTransform()); }
  void RestoreCachedBankPosition();
  void SetPositionToTargetPos() { GetRectTransform().position = _targetPos; }
  // Back into its socket, or back to its place on the board.
  void RestoreToDragStart();
  void CachePieceBankGridItemCtrl(PuzzlePieceBankGridItemCtrl& item);
  void SetUnlockedSocketActive(bool active);
  // Drops the piece where it is, as a release would, while it is being dragged.
  void CancelDrag();

  void OnPointerDown(const Pointer& pointer) override;
  void OnBeginDrag(const Pointer& pointer) override;
  void OnDrag(const Pointer& pointer) override;
  void OnPointerUp(const Pointer& pointer) override;
  void OnEndDrag(const Pointer& pointer) override;

 private:
  void OnCreate() override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;
  void OnDisable() override;
  void PositionWithOffset(Vec2 pointer);
  void EndDrag();
  void SetLifted(bool lifted);
  // Plays a reaction to a drop, lifted until it and the sparks that it sets off have played.
  Routine Land(Handle<SequencerCtrl> sequencer);

  Routine landing_;
};

}  // namespace Kestrel
