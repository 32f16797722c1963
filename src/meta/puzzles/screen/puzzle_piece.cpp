/*
 * Turns pointer events into the movement of one puzzle piece and hands its release to the board. A
 * press caches the present place, gives the piece its board parent, scale and anchors, and lifts
 * it; drag events then only move it. From here the board is asked through EndDrag alone, after a
 * finished drag or when CancelDrag ends one on pause or lost focus. OnPiecePlaced starts the
 * landing routine, which a new press or a disable stops. _movementState tells a tap from a drag
 * and whether CancelDrag has anything to drop.
 */
#include "meta/puzzles/screen/puzzle_piece.h"

#include "engine/ui/particles.h"
#include "gameplay/classic/draggable_shape.h"
#include "gameplay/core/audio_manager.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_reveal.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/screen/puzzle_bank.h"
#include "meta/puzzles/screen/puzzle_board.h"
#include "meta/puzzles/screen/puzzle_window.h"
#include "shared/content/game_server_state.h"
#include "shared/palefern/math_utils.h"
#include "shared/shell/sequencer.h"

namespace Kestrel {

Vec2 PuzzleDragOffset(float pressY, float pointerY, float pieceHeight, Vec2 minOffset, Vec2 maxOffset) {
  // For a press at 200, a screen height of 1000 and a pointer at 600, t is 0.5: a piece 100 high
  // with offsets of 40 and 120 has its centre 50 + 80 = 130 above the pointer. t is not clamped,
  // so below the press height the offset falls under minOffset.
  const float t = Palefern::MathUtils::InverseLerpUnclamped(pressY, kScreenSize.y, pointerY);
  return Vec2{0, pieceHeight / 2} + minOffset + (maxOffset - minOffset) * t;
}

void DraggableCtrl::CacheTargetValues() {
  const Node& rect = GetRectTransform();
  _targetPos = rect.position;
  _targetScale = rect.scale;
  _targetAnchorMin = rect.anchorMin;
  _targetAnchorMax = rect.anchorMax;
  _targetParent = *rect.Parent();
}

// Leaves the position alone, since a held piece takes it from the pointer; SetPositionToTargetPos
// sets it separately.
void DraggableCtrl::SetValuesToTargetValues() {
  Node& rect = GetRectTransform();
  // Reparenting comes first: keeping the world place may change the scale, which the next line
  // then sets.
  if (_targetParent) rect.SetParent(*_targetParent, Node::Keep::WorldPlace);
  rect.scale = _targetScale;
  rect.anchorMin = _targetAnchorMin;
  rect.anchorMax = _targetAnchorMax;
}

void DraggableCtrl::RestoreStartRtCache() {
  if (_startDragRtCache) _startDragRtCache->Restore(GetRectTransform());
}

void DraggableCtrl::SetFadeGroupAlpha(float alpha) {
  if (_fadeGroup) _fadeGroup->alpha = alpha;
}

void DraggableCtrl::SetBlocksRaycasts(bool blocks) {
  if (_fadeGroup) _fadeGroup->blocksRaycasts = blocks;
}

void DraggableCtrl::OnDragMoved(const Pointer& pointer) { GetRectTransform().SetWorldPosition(pointer.position); }

void PuzzlePieceDraggableCtrl::OnCreate() {
  const auto config = IQPuzzleConfigState::GetIQPuzzleData();
  if (!config || !config->puzzleGameConfig) return;
  const PuzzleGameConfig& game = *config->puzzleGameConfig;
  _minDragOffset = game.dragOffset;
  // Equal offsets make the ride height constant, whatever t is.
  _maxDragOffset = game.useMaxDragOffset ? game.maxDragOffset : game.dragOffset;
}

void PuzzlePieceDraggableCtrl::OnPause(bool paused) {
  if (paused) CancelDrag();
}

void PuzzlePieceDraggableCtrl::OnFocus(bool focused) {
  if (!focused) CancelDrag();
}

void PuzzlePieceDraggableCtrl::OnDisable() {
  // A stopped landing never reaches its own last step, so the piece is lowered here.
  landing_.Stop();
  SetLifted(false);
}

void PuzzlePieceDraggableCtrl::CancelDrag() {
  // EndDrag leaves the state at None, so a pause followed by a loss of focus drops the piece once.
  if (_isUnlocked &&
      (_movementState == ShapeMovementStates::OnBeginDrag || _movementState == ShapeMovementStates::OnDrag))
    EndDrag();
}

void PuzzlePieceDraggableCtrl::PositionWithOffset(Vec2 pointer) {
  const Vec2 offset =
      PuzzleDragOffset(_startDragPosition.y, pointer.y, GetRectTransform().size.y, _minDragOffset, _maxDragOffset);
  GetRectTransform().SetWorldPosition(pointer + offset);
}

void PuzzlePieceDraggableCtrl::OnPointerDown(const Pointer& pointer) {
  if (!_isUnlocked) return;
  _movementState = ShapeMovementStates::OnPointerDown;
  // Stopped before the piece is lifted, or the end of an old landing would lower it in the
  // player's hand.
  landing_.Stop();
  _startDragPosition = pointer.position;
  // Moves the piece to its board parent, so it has to come before SetAsLastSibling, which orders
  // it among the children of that parent.
  OnPieceInteractionStarted();
  GetRectTransform().SetAsLastSibling();
  SetLifted(true);
  PositionWithOffset(pointer.position);
  OnPiecePickedUp();
}

void PuzzlePieceDraggableCtrl::OnPieceInteractionStarted() {
  // Taken before the reparenting below, so that RestoreToDragStart can return to the socket or
  // board place.
  CacheCurrentToStartRtCache();
  SetBlocksRaycasts(false);
  SetValuesToTargetValues();
}

void PuzzlePieceDraggableCtrl::OnPiecePickedUp() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayIQPuzzlePiecePickup();
  PuzzleEvents::Get().PuzzlePiecePickedUp.Raise(*this);
  SetUnlockedSocketActive(true);
}

void PuzzlePieceDraggableCtrl::OnBeginDrag(const Pointer& /*pointer*/) {
  if (_isUnlocked) _movementState = ShapeMovementStates::OnBeginDrag;
}

void PuzzlePieceDraggableCtrl::OnDrag(const Pointer& pointer) {
  if (!_isUnlocked) return;
  _movementState = ShapeMovementStates::OnDrag;
  OnDragMoved(pointer);
  // Comes last, because the base implementation of OnDragMoved puts the centre right at the
  // pointer.
  PositionWithOffset(pointer.position);
}

void PuzzlePieceDraggableCtrl::OnPointerUp(const Pointer& /*pointer*/) {
  if (!_isUnlocked) return;
  // Still OnPointerDown means a tap with no drag: the piece goes back and the board is not asked.
  // After a drag the state is OnDrag, and the drop is left to OnEndDrag.
  if (_movementState == ShapeMovementStates::OnPointerDown) RestoreToDragStart();
  _movementState = ShapeMovementStates::OnPointerUp;
  SetLifted(false);
}

void PuzzlePieceDraggableCtrl::OnEndDrag(const Pointer& /*pointer*/) {
  if (_isUnlocked) EndDrag();
}

void PuzzlePieceDraggableCtrl::EndDrag() {
  // Lowered before the board is asked, so a landing started during the drop can lift the piece
  // again.
  SetLifted(false);
  _movementState = ShapeMovementStates::OnEndDrag;
  if (_puzzleGameGridCtrl) _puzzleGameGridCtrl->HandlePieceDropped(*this);
  _movementState = ShapeMovementStates::None;
}

void PuzzlePieceDraggableCtrl::SetLifted(bool lifted) {
  if (_lifted && _lifted->IsEnabled() != lifted) _lifted->SetEnabled(lifted);
}

void PuzzlePieceDraggableCtrl::RestoreToDragStart() {
  SetBlocksRaycasts(true);
  RestoreStartRtCache();
}

void PuzzlePieceDraggableCtrl::OnPiecePlaced(bool placedOnBoard, bool correctPlacement) {
  const auto play = [this](const Handle<SequencerCtrl>& sequencer) {
    // Without a sequencer there is no landing, and the piece is not lifted.
    if (sequencer) landing_ = Land(sequencer);
  };
  if (!placedOnBoard) {
    play(pieceMovedToBankSequencer);
    SetUnlockedSocketActive(false);
  } else if (correctPlacement) {
    PuzzleGameAnalyticsState::IncrementCorrectPlacements();
    play(piecePlacedCorrectlySequencer);
  } else {
    PuzzleGameAnalyticsState::IncrementIncorrectPlacements();
    play(piecePlacedIncorrectlySequencer);
  }
}

// The board under the piece stays still meanwhile, and so is drawn once rather than in each frame of the landing.
Routine PuzzlePieceDraggableCtrl::Land(Handle<SequencerCtrl> sequencer) {
  SetLifted(true);
  // Shared with the callback, which may still be called after this routine has been stopped and
  // its locals are gone.
  auto played = std::make_shared<bool>(false);
  sequencer->Play([played] { *played = true; });
  co_await While([played] { return !*played; });
  co_await While([this] {
    // Looked up at each check, so a missing particle system ends the wait.
    const auto* sparks = GetNode().Find<ParticleSystem>();
    return sparks && !sparks->IsFinished();
  });
  // The last piece stays so while the finished picture is revealed over the board.
  const Handle reveal(Scenes::Get().Find<PuzzleRevealAnimationCtrl>(Search::IncludeInactive));
  co_await While([reveal] { return reveal && reveal->IsRevealing(); });
  SetLifted(false);
}

void PuzzlePieceDraggableCtrl::CreateBlocks() {
  const auto& layout = PuzzlePieceGridData;
  if (layout.piecesData.empty() || layout.cols <= 0 || !_blocksContainer) return;
  // Uses the current width, so the piece must have its size by now. With 3 columns and a width of
  // 300 the side is 100, and slot 4 falls in row 1, column 1, centred at (150, -150).
  const float side = GetRectTransform().size.x / static_cast<float>(layout.cols);
  const bool debug = GameServerState::Get().GameServerConfig.IsDebugModeEnabled();
  _blockCtrls.clear();
  _validBlockCtrls.clear();
  for (int i = 0; i < std::ssize(layout.piecesData); ++i) {
    const int row = i / layout.cols, col = i % layout.cols;
    // Row by row from the top, as the picture's grid runs.
    const Vec2 center{(static_cast<float>(col) + 0.5f) * side, -(static_cast<float>(row) + 0.5f) * side};
    Node& node = _blocksContainer->AddChild(fmt::format("Block_{}", i)).Place(Anchor::TopLeft, center, Vec2(side));
    auto& block = node.Add<PuzzlePieceDraggableBlockCtrl>();
    block.MainGridIdx = layout.piecesData[i];
    if (debug && block.MainGridIdx >= 0) block._img = node.Add<Image>(Color{1, 1, 1, 0.35f});
    _blockCtrls.emplace_back(&block);
    // _blockCtrls keeps every slot of the box, while this list leaves out the empty ones, whose
    // index is negative.
    if (block.MainGridIdx >= 0) _validBlockCtrls.emplace_back(&block);
  }
}

void PuzzlePieceDraggableCtrl::SetIsUnlocked(bool unlocked) {
  _isUnlocked = unlocked;
  GetRectTransform().SetActive(unlocked);
}

void PuzzlePieceDraggableCtrl::SetGoldSheen(const std::string& puzzleId) {
  if (_goldSheen) _goldSheen->SetActive(IsPuzzleGrandPrizeQry::Execute(puzzleId));
}

void PuzzlePieceDraggableCtrl::SetSprite(const Sprite& sprite) {
  if (_imageWithAspectRatioFilterCtrl) _imageWithAspectRatioFilterCtrl->SetImageSprite(sprite);
}

void PuzzlePieceDraggableCtrl::RestoreCachedBankPosition() {
  if (!_rectTransformCacheForBank) {
    // With nothing cached the piece stays where it is.
    Log::Error("[JQ][PuzzlePieceDraggableCtrl][RestoreCachedBankPosition] -> _rectTransformCacheForBank is null");
    return;
  }
  _rectTransformCacheForBank->Restore(GetRectTransform());
}

void PuzzlePieceDraggableCtrl::CachePieceBankGridItemCtrl(PuzzlePieceBankGridItemCtrl& item) {
  _bankGridItemCtrl = item;
  // A piece that is in the bank covers its socket; the socket is shown again by OnPiecePickedUp.
  if (PieceProgressDTO && PieceProgressDTO->puzzlePiecePlacementState == PuzzlePiecePlacementStates::InBank)
    item.HideUnlockedSocket();
}

void PuzzlePieceDraggableCtrl::SetUnlockedSocketActive(bool active) {
  if (_bankGridItemCtrl) _bankGridItemCtrl->SetSocketActive(_bankGridItemCtrl->unlockedSocket, active);
}

}  // namespace Kestrel
