// The events of the open puzzle's screen, in one hub that its board, bank, pieces, reveal and guidance share, and the
// per-puzzle notices that a progress image was redrawn, which the collection's cards follow.
#pragma once

#include "prelude.h"

namespace Kestrel {

class PuzzlePieceDraggableCtrl;

struct PuzzleEvents : StaticState<PuzzleEvents> {
  Event<> ShowPuzzle, ClearPuzzle, PuzzleConfigChanged;
  // Each with the puzzle's id.
  Event<const std::string&> PuzzleGenerated, PuzzleFinishedDisplaying, PuzzleCompleted;
  Event<> UnlockAllPieces, ResetProgress, MovePiecesBackToBank, DebugPuzzleComplete;
  Event<PuzzlePieceDraggableCtrl&> PuzzlePiecePickedUp;
  Event<PuzzlePieceDraggableCtrl&, bool> PuzzlePiecePlaced;  // Whether it lies on its own cells.
  Event<const std::string&> DebugFeedback;

  // A subscription per owner and puzzle; the owner's end ends it.
  template <std::derived_from<Object> Owner, class Listener>
  static void SubscribeToProgressImageUpserted(const std::string& puzzleId, Owner& owner, Listener listener) {
    Get().progressImgUpserted_[puzzleId].Subscribe(owner, std::move(listener));
  }
  static void UnsubscribeToProgressImageUpserted(const std::string& puzzleId, const Object& owner);
  static void NotifyProgressImageUpserted(const std::string& puzzleId);

 private:
  std::map<std::string, Event<>, std::less<>> progressImgUpserted_;
};

}  // namespace Kestrel
