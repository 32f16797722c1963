// The puzzle screen's controller and the base of its parts. The screen opens when a puzzle's art has loaded, shows the
// board or, for a finished puzzle, the picture, notices the drop that completes it, and closes on its close buttons
// or the back key. Every part that rebuilds for the open puzzle derives from PuzzleConfigChangedBaseCtrl.
#pragma once

#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "prelude.h"

namespace Kestrel {

class PuzzlePieceDraggableCtrl;
class PuzzleRevealAnimationCtrl;

inline constexpr const char* kPuzzleGameContext = "puzzle-game";

class PuzzleConfigChangedBaseCtrl : public Component {
 protected:
  void OnEnable() override;
  // With the open puzzle; nothing when none is open.
  virtual void PuzzleConfigChanged();
  // The base only keeps the puzzle.
  virtual void ProcessData(PuzzlePtr puzzle) { _puzzleGridConfig = std::move(puzzle); }

  PuzzlePtr _puzzleGridConfig;
};

class PuzzleGameLogicCtrl : public Component {
 public:
  Handle<Node> _mainCanvas, _puzzleRevealCanvas, _puzzleGridContainer;
  Handle<Button> _btnReset;
  std::vector<Handle<Button>> _closeButtons;
  Handle<PuzzleRevealAnimationCtrl> _puzzleRevealAnimationCtrl;  // May be absent.

  void DisplayPuzzle();
  void ShowRevealedImage();
  void HideRevealedImage();
  void ShowMainPuzzleContainer();
  void HideMainPuzzleContainer();
  void HideAllCanvas();
  void OnCloseClicked();
  void OnResetClicked();
  void SetPuzzleCompleted();

  bool triggerCompletedPuzzleClosed = false;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void LateUpdate() override;
  void ShowPuzzle();
  void PuzzleGenerated(const std::string& puzzleId);
  void PuzzleCompleted(const std::string& puzzleId);
  void ResetProgress();
  void PuzzlePiecePlaced(PuzzlePieceDraggableCtrl& piece, bool didMatch);
};

// Developer buttons; they do nothing unless debug mode is on.
class PuzzleDebugCtrl : public Component {
 public:
  Handle<Button> btnUnlockAllPieces, btnMovePiecesBack, btnResetProgress, btnCompletePuzzle;
  Handle<Text> _txtDebug;

 private:
  void OnCreate() override;
  void OnEnable() override;
};

}  // namespace Kestrel
