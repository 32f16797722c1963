/*
 * Drives the puzzle screen by events. ShowPuzzle and PuzzleGenerated both lead to DisplayPuzzle,
 * which puts up either the board or the finished picture. Matched drops and a developer button
 * lead to SetPuzzleCompleted, which hands the puzzle to a command and sets
 * triggerCompletedPuzzleClosed; OnCloseClicked later spends that flag to report a new completion.
 * Parts built on PuzzleConfigChangedBaseCtrl take the open puzzle from PuzzleGameState when the
 * config event comes.
 */
#include "meta/puzzles/screen/puzzle_screen_flow.h"

#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_reveal.h"
#include "meta/puzzles/progression/puzzle_commands.h"
#include "meta/puzzles/puzzle_events.h"
#include "meta/puzzles/screen/puzzle_piece.h"
#include "shared/content/game_server_state.h"
#include "shared/shell/app_state.h"
#include "shared/shell/input_blockers.h"

namespace Kestrel {
namespace {

bool IsDebugMode() { return GameServerState::Get().GameServerConfig.IsDebugModeEnabled(); }

void SetActive(const Handle<Node>& node, bool active) {
  if (node) node->SetActive(active);
}

}  // namespace

// An override of OnEnable has to call this one, or the config event no longer reaches ProcessData.
void PuzzleConfigChangedBaseCtrl::OnEnable() {
  Listen(this, PuzzleEvents::Get().PuzzleConfigChanged, &PuzzleConfigChangedBaseCtrl::PuzzleConfigChanged);
}

void PuzzleConfigChangedBaseCtrl::PuzzleConfigChanged() {
  if (PuzzlePtr puzzle = PuzzleGameState::GetConfig()) ProcessData(std::move(puzzle));
}

void PuzzleGameLogicCtrl::OnCreate() {
  for (const auto& button : _closeButtons)
    if (button) button->OnClick(*this, &PuzzleGameLogicCtrl::OnCloseClicked);
  if (_btnReset) _btnReset->OnClick(*this, &PuzzleGameLogicCtrl::OnResetClicked);
  HideRevealedImage();
}

void PuzzleGameLogicCtrl::OnEnable() {
  PuzzleEvents& events = PuzzleEvents::Get();
  Listen(this, events.PuzzlePiecePlaced, &PuzzleGameLogicCtrl::PuzzlePiecePlaced);
  Listen(this, events.PuzzleGenerated, &PuzzleGameLogicCtrl::PuzzleGenerated);
  Listen(this, events.ShowPuzzle, &PuzzleGameLogicCtrl::ShowPuzzle);
  Listen(this, events.PuzzleCompleted, &PuzzleGameLogicCtrl::PuzzleCompleted);
  Listen(this, events.ResetProgress, &PuzzleGameLogicCtrl::ResetProgress);
  Listen(this, events.DebugPuzzleComplete, &PuzzleGameLogicCtrl::SetPuzzleCompleted);
}

void PuzzleGameLogicCtrl::LateUpdate() {
  // The back key takes the same path as a close button, so the completion flag and the closing
  // events are handled alike.
  if (Input::Get().backPressed && PuzzleGameState::IsPuzzleOpen() && !InputBlockerState::HardwareInputBlocked())
    OnCloseClicked();
}

// Unlike PuzzleGenerated, this also clears the analytics state, after the puzzle is on display.
void PuzzleGameLogicCtrl::ShowPuzzle() {
  DisplayPuzzle();
  PuzzleGameAnalyticsState::Clear();
}

void PuzzleGameLogicCtrl::DisplayPuzzle() {
  ChangeAppStateCmd::Execute(kPuzzleGameContext, "show");
  if (PuzzleGameState::IsPuzzleCompleted()) {
    // Only the picture, as when it is opened from the collection, also where it follows another puzzle's board.
    PuzzleEvents::Get().ClearPuzzle.Raise();
    HideMainPuzzleContainer();
    ShowRevealedImage();
    const PuzzlePtr puzzle = PuzzleGameState::GetConfig();
    PuzzleEvents::Get().PuzzleFinishedDisplaying.Raise(puzzle ? puzzle->id : "");
    return;
  }
  SetActive(_puzzleGridContainer, true);
  ShowMainPuzzleContainer();
  // Has to come before the completion check below: hiding afterwards would switch off a reveal
  // canvas that PuzzleCompleted had just switched on.
  HideRevealedImage();
  // A kill between the last drop's save and the completion's leaves every piece in place: it completes now.
  if (PuzzleGameState::IsAllPiecePlacementCorrect()) SetPuzzleCompleted();
}

void PuzzleGameLogicCtrl::ShowRevealedImage() {
  SetActive(_puzzleRevealCanvas, true);
  if (_puzzleRevealAnimationCtrl) _puzzleRevealAnimationCtrl->ShowRevealedImage();
}

void PuzzleGameLogicCtrl::HideRevealedImage() {
  if (_puzzleRevealAnimationCtrl) _puzzleRevealAnimationCtrl->HideRevealedImage();
  SetActive(_puzzleRevealCanvas, false);
}

void PuzzleGameLogicCtrl::ShowMainPuzzleContainer() { SetActive(_mainCanvas, true); }

void PuzzleGameLogicCtrl::HideMainPuzzleContainer() { SetActive(_mainCanvas, false); }

void PuzzleGameLogicCtrl::HideAllCanvas() {
  HideRevealedImage();
  HideMainPuzzleContainer();
  ChangeAppStateCmd::Execute(kPuzzleGameContext, "hide");
}

void PuzzleGameLogicCtrl::PuzzleGenerated(const std::string& /*puzzleId*/) { DisplayPuzzle(); }

void PuzzleGameLogicCtrl::PuzzleCompleted(const std::string& puzzleId) {
  SetActive(_puzzleRevealCanvas, true);
  if (_puzzleRevealAnimationCtrl) _puzzleRevealAnimationCtrl->RevealPuzzleImage(puzzleId);
}

// Reached through the event, so the reset button and the developer button act alike. The pieces
// are not moved here but by whoever listens to MovePiecesBackToBank.
void PuzzleGameLogicCtrl::ResetProgress() {
  SetActive(_puzzleGridContainer, true);
  HideRevealedImage();
  PuzzleEvents::Get().MovePiecesBackToBank.Raise();
}

void PuzzleGameLogicCtrl::PuzzlePiecePlaced(PuzzlePieceDraggableCtrl& piece, bool didMatch) {
  const PuzzlePtr puzzle = PuzzleGameState::GetConfig();
  const int index = piece.GetDataIdx();
  // The index must name a piece of the open puzzle: with 9 pieces, 0 to 8 pass and 9 does not. A
  // piece that missed its place cannot complete the picture, so the full check is skipped.
  if (!didMatch || index < 0 || !puzzle || index >= std::ssize(puzzle->pieces)) return;
  if (PuzzleGameState::IsAllPiecePlacementCorrect()) SetPuzzleCompleted();
}

// The flag outlives this call and waits for the close. With no open puzzle neither the flag nor
// the command is touched.
void PuzzleGameLogicCtrl::SetPuzzleCompleted() {
  const PuzzlePtr puzzle = PuzzleGameState::GetConfig();
  if (!puzzle) return;
  triggerCompletedPuzzleClosed = true;
  SetPuzzleCompletedCmd::Execute(puzzle->id);
}

void PuzzleGameLogicCtrl::OnCloseClicked() {
  const PuzzlePtr puzzle = PuzzleGameState::GetConfig();
  // Copied before ClearCurrentPuzzle, because PuzzleClosed is raised after it and still has to
  // name the puzzle. With none open the id is empty and the event goes out all the same.
  const std::string id = puzzle ? puzzle->id : "";
  PuzzleGameAnalyticsState::FinishPuzzle(puzzle);
  IQPuzzleEvents& events = IQPuzzleEvents::Get();
  // Read and reset in one step, so a completion is announced at one close only. A puzzle that was
  // already complete when opened raises just PuzzleClosed.
  if (std::exchange(triggerCompletedPuzzleClosed, false)) {
    events.NewlyCompletedPuzzleClosed.Raise(id);
    events.TriggerGrandPrizePieceIndicators.Raise(id);
  }
  PuzzleGameState::ClearCurrentPuzzle();
  PuzzleEvents::Get().ClearPuzzle.Raise();
  events.PuzzleClosed.Raise(id);
  HideAllCanvas();
}

void PuzzleGameLogicCtrl::OnResetClicked() { PuzzleEvents::Get().ResetProgress.Raise(); }

void PuzzleDebugCtrl::OnCreate() {
  // The click handler holds a reference to the event itself, not a copy, so listeners that join
  // after the wiring are reached too.
  const auto wire = [this](const Handle<Button>& button, Event<>& event) {
    if (button)
      button->OnClick(*this, [&event] {
        // Asked at each click rather than at creation, so a change of debug mode takes effect
        // without wiring the buttons again.
        if (IsDebugMode()) event.Raise();
      });
  };
  PuzzleEvents& events = PuzzleEvents::Get();
  wire(btnUnlockAllPieces, events.UnlockAllPieces);
  wire(btnMovePiecesBack, events.MovePiecesBackToBank);
  wire(btnResetProgress, events.ResetProgress);
  wire(btnCompletePuzzle, events.DebugPuzzleComplete);
}

void PuzzleDebugCtrl::OnEnable() {
  Listen(this, PuzzleEvents::Get().DebugFeedback, [this](const std::string& text) {
    if (IsDebugMode() && _txtDebug) _txtDebug->text = text;
  });
}

}  // namespace Kestrel
