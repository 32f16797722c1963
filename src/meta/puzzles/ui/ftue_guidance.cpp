/*
 * Leads a new player through four steps, one component each: opening the collection, opening the
 * guided puzzle, leaving the collection and placing a piece. A step wakes on an event or a change
 * of app state, checks the saved first-time flags through GuidedRecord, and marks itself triggered
 * so that it does not start over. The first three raise a highlight with a hand for the shared
 * guidance to show; the fourth animates its own hand in a routine. SetFlag saves what has been
 * done, and those flags are also how one step learns of another.
 */
#include "meta/puzzles/ui/ftue_guidance.h"

#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "meta/lobby/list/lobby_states.h"
#include "meta/lobby/tutorial/ftue.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_events.h"
#include "meta/puzzles/screen/puzzle_board.h"
#include "meta/puzzles/screen/puzzle_piece.h"
#include "meta/puzzles/ui/collection_card.h"
#include "meta/puzzles/ui/collection_screen.h"
#include "shared/shell/app_state.h"
#include "shared/shell/input_blockers.h"

namespace Kestrel {
namespace {

constexpr std::string_view kGachaContext = "gacha";

// The saved first-time record, while the guidance is switched on; null otherwise.
IQPuzzleFtueProgressionDataModel* GuidedRecord() {
  if (!IQPuzzleFtueState::FtueEnabled()) return nullptr;
  IQPuzzleProgressionDataModel* progression = IQPuzzleProgressionState::IQPuzzleProgressionDataModel();
  return progression ? &progression->ftueProgression : nullptr;
}

// Scrolls the view that holds `node`, if one does, until all of it shows: a hand on a card out of view points at
// nothing that can be tapped, while the highlight holds every other input.
void ScrollIntoView(Node& node) {
  ScrollView* scroll = node.Parent() ? node.Parent()->FindAbove<ScrollView>() : nullptr;
  if (!scroll || !scroll->content) return;
  // The rectangles compared below are only right once pending layout changes are applied.
  Layout::UpdateAll();
  const Rect view = scroll->GetNode().WorldRect(), card = node.WorldRect();
  Vec2 shift{};
  for (const int axis : {0, 1}) {
    if (!(axis == 0 ? scroll->horizontal : scroll->vertical)) continue;
    // The smaller of the two distances is taken. In a view from 0 to 100, a card at -30 to 10
    // moves by 30 and just shows; a card longer than the view, at 40 to 200, moves by -40 in the
    // branch below and stops at the near edge, at 0 to 160.
    if (card.min[axis] < view.min[axis])
      shift[axis] = std::min(view.min[axis] - card.min[axis], view.max[axis] - card.max[axis]);
    else if (card.max[axis] > view.max[axis])
      shift[axis] = std::max(view.max[axis] - card.max[axis], view.min[axis] - card.min[axis]);
  }
  // Leftover momentum would carry the card away again after it was placed.
  scroll->velocity = {};
  scroll->content->SetWorldPosition(scroll->content->WorldPosition() + shift);
  Layout::UpdateAll();
}

// Looks the save up at the moment of the call, because the click handlers run long after the
// highlight was made and should not hold a pointer into it.
void SetFlag(bool IQPuzzleFtueProgressionDataModel::* flag) {
  IQPuzzleProgressionDataModel* progression = IQPuzzleProgressionState::IQPuzzleProgressionDataModel();
  if (!progression) return;
  progression->ftueProgression.*flag = true;
  IQPuzzleProgressionState::MarkSaveDirty();
}

// Returns the data that was handed to the guidance. Steps 1 and 2 test their stored reference with
// expired() to learn whether their highlight is still alive.
std::shared_ptr<FtueData> Highlight(const Handle<Node>& object, std::function<void()> onClick, HandAnchor anchor) {
  auto data = std::make_shared<FtueData>(
      FtueData{.sourceObject = object, .onClick = std::move(onClick), .useHand = true, .handAnchor = anchor});
  FtueEvents::Get().ShowFtue.Raise(data);
  return data;
}

void BlockInput(bool block) {
  SetGlobalInputBlockerActiveStateCmd::Execute({.InputBlockerKey = PuzzleGameFtueCtrl::InputBlockerKey,
                                                .MaxExpectedLength = PuzzleGameFtueCtrl::InputBlockerLimit},
                                               block);
}

// Where the piece's centre lies once it is on its own cells.
std::optional<Vec2> TargetPoint(const PuzzleGameGridCtrl& board, const PuzzlePieceDraggableCtrl& piece) {
  // Grows one box round the piece's cells and takes its centre, not the mean of the cells: an L of
  // three cells with side 10 gives a box of 20 by 20 and the point 10, 10 from its corner. Indices
  // off the board and missing cells are skipped; with none left there is no point.
  std::optional<Rect> own;
  for (int index : piece.PuzzlePieceGridData.piecesData) {
    if (index < 0 || index >= std::ssize(board._puzzleGridCellCtrls) || !board._puzzleGridCellCtrls[index]) continue;
    const Rect cell = board._puzzleGridCellCtrls[index]->GetNode().WorldRect();
    own = own ? Rect{glm::min(own->min, cell.min), glm::max(own->max, cell.max)} : cell;
  }
  return own ? std::optional(own->Center()) : std::nullopt;
}

}  // namespace

// Step 1.

void IQPuzzleFtueMainMenuCtrl::OnEnable() {
  const IQPuzzleFtueProgressionDataModel* record = GuidedRecord();
  const bool due = record && !record->collectionOpenedFirstTime && record->featureRevealed && record->firstChestOpened;
  if (due && !pendingTriggered) GivePendingNotice();
  if (LobbyState::LobbyAnimationActive()) StopWaitingForLobbyAnimation();
  AppState::Subscribe(kGachaContext, *this, [this] { OnGachaContextChanged(); });
  Listen(this, FtueEvents::Get().FtueSceneLoaded, &IQPuzzleFtueMainMenuCtrl::OnFtueSceneLoaded);
  Listen(this, IQPuzzleEvents::Get().GachaResultsClosed, [this] {
    if (!triggered) TriggerFtue();
  });
}

void IQPuzzleFtueMainMenuCtrl::OnDisable() {
  // This subscription and the wait for the lobby animation are not made with Listen, so they are
  // dropped by hand.
  AppState::Unsubscribe(kGachaContext, *this);
  StopWaitingForLobbyAnimation();
}

void IQPuzzleFtueMainMenuCtrl::GivePendingNotice() {
  pendingTriggered = true;
  collectionFtuePending.Raise();
}

void IQPuzzleFtueMainMenuCtrl::StopWaitingForLobbyAnimation() {
  // The exchange empties the stored handle first, so a repeated call cannot pass on one that was
  // already used.
  LobbyJourneyEvents::Get().LobbyAnimationFinished.Unsubscribe(std::exchange(lobbyAnimationFinished_, {}));
}

void IQPuzzleFtueMainMenuCtrl::OnFtueSceneLoaded() {
  if (triggered) return;
  if (!LobbyState::LobbyAnimationActive()) return TriggerFtue();
  // The hint has to wait for the lobby animation, so listeners are told that it is coming;
  // OnLobbyAnimationFinished then triggers it.
  GivePendingNotice();
  // An earlier wait is dropped before a new one is made, or its handle would be overwritten and
  // its subscription left behind.
  StopWaitingForLobbyAnimation();
  lobbyAnimationFinished_ =
      LobbyJourneyEvents::Get().LobbyAnimationFinished.Subscribe(*this, [this] { OnLobbyAnimationFinished(); });
}

void IQPuzzleFtueMainMenuCtrl::OnLobbyAnimationFinished() {
  Log::Info("[JQ][IQPuzzleFtueMainMenuCtrl][OnLobbyAnimationFinished][QAV-2929] -> gachaContext: {}",
            AppState::GetState(kGachaContext));
  StopWaitingForLobbyAnimation();
  TriggerFtue();
}

void IQPuzzleFtueMainMenuCtrl::OnGachaContextChanged() {
  const std::string state = AppState::GetState(kGachaContext);
  // Any state but "hide" means that the gacha screen has not just gone away, so the hint stays
  // back.
  if (state != "hide") {
    Log::Info("[JQ][IQPuzzleFtueMainMenuCtrl][OnGachaContextChanged][QAV-2929] -> gachaContext: {}", state);
    return;
  }
  StopWaitingForLobbyAnimation();
  TriggerFtue();
}

void IQPuzzleFtueMainMenuCtrl::TriggerFtue() {
  const IQPuzzleFtueProgressionDataModel* record = GuidedRecord();
  // Several events lead here, so the conditions are tested at this one place. A refused call
  // leaves triggered unset and a later event may try again; a highlight still alive keeps a second
  // from being raised over it.
  if (!record || record->collectionOpenedFirstTime || !record->featureRevealed || !record->firstChestOpened ||
      !collectionButton || !highlight_.expired())
    return;
  triggered = true;
  // The flag is saved by the tap and not by the showing, so a hint that was not followed is still
  // due at the next start.
  highlight_ = Highlight(
      collectionButton, [] { SetFlag(&IQPuzzleFtueProgressionDataModel::collectionOpenedFirstTime); },
      HandAnchor::TopLeft);
  pendingTriggered = false;
  collectionFtueActivated.Raise();
}

// Step 2.

void IQPuzzleOpenPuzzleFtueCtrl::OnEnable() {
  // The collection may already be showing when this is enabled, and no change of state would then
  // announce it.
  OnCollectionContextChanged();
  AppState::Subscribe(kPuzzleCollectionContext, *this, [this] { OnCollectionContextChanged(); });
  Listen(this, FtueEvents::Get().ClearFtue, [this] {
    // ClearFtue may be about another step's highlight, so the scroll view is released only when
    // this step's own has gone.
    if (highlight_.expired()) ReleaseView();
  });
}

void IQPuzzleOpenPuzzleFtueCtrl::OnDisable() {
  AppState::Unsubscribe(kPuzzleCollectionContext, *this);
  ReleaseView();
}

void IQPuzzleOpenPuzzleFtueCtrl::ReleaseView() {
  // Taking the handle out first means that the view is switched on once per hold; with nothing
  // held, or the view destroyed, nothing happens.
  if (ScrollView* view = std::exchange(heldView_, {}).Get()) view->SetEnabled(true);
}

void IQPuzzleOpenPuzzleFtueCtrl::OnCollectionContextChanged() {
  if (triggered || AppState::GetState(kPuzzleCollectionContext) != "show") return;
  const IQPuzzleFtueProgressionDataModel* record = GuidedRecord();
  if (!record || record->puzzleOpenedFirstTime) return;
  triggered = true;
  Show();
}

// A guided puzzle without a card shows nothing, and the step stays silent while the component lives.
void IQPuzzleOpenPuzzleFtueCtrl::Show() {
  const auto config = GetFtueConfigQry::Execute();
  if (!collectionCtrl || !config) return;
  const PuzzleCollectionInstanceCtrl* card = collectionCtrl->GetPuzzleInstance(config->ftuePuzzleId);
  if (!card) return;
  ScrollIntoView(card->GetNode());
  if (ScrollView* view = card->GetNode().FindAbove<ScrollView>()) {
    // Switched off after the card was brought into view, so that the player cannot scroll it out
    // from under the hand. The handle is kept for ReleaseView, without which the collection could
    // no longer be scrolled.
    view->SetEnabled(false);
    heldView_ = *view;
  }
  highlight_ = Highlight(
      card->GetNode(), [] { SetFlag(&IQPuzzleFtueProgressionDataModel::puzzleOpenedFirstTime); }, HandAnchor::TopRight);
}

// Step 3.

void IQPuzzleExitCollectionFtueCtrl::OnEnable() {
  if (const IQPuzzleFtueProgressionDataModel* record = GuidedRecord()) {
    if (record->collectionExitedFirstTime) {
      triggered = true;
    } else if (record->puzzleOpenedFirstTime) {
      // A puzzle was opened in an earlier run: the hint is skipped for good.
      triggered = true;
      SetFlag(&IQPuzzleFtueProgressionDataModel::collectionExitedFirstTime);
    }
  }
  Listen(this, IQPuzzleEvents::Get().PuzzleClosed, &IQPuzzleExitCollectionFtueCtrl::OnPuzzleClosed);
}

void IQPuzzleExitCollectionFtueCtrl::OnPuzzleClosed(const std::string& /*puzzleId*/) {
  if (triggered) return;
  const IQPuzzleFtueProgressionDataModel* record = GuidedRecord();
  if (!record || !record->collectionOpenedFirstTime || record->collectionExitedFirstTime) return;
  triggered = true;
  Show();
}

void IQPuzzleExitCollectionFtueCtrl::Show() {
  if (!exitCollectionButton || !GuidedRecord()) return;
  // Saved as the hint appears, unlike the first two steps, which wait for the tap; this highlight
  // has no click handler.
  SetFlag(&IQPuzzleFtueProgressionDataModel::collectionExitedFirstTime);
  Highlight(exitCollectionButton, nullptr, HandAnchor::BottomRight);
}

// Step 4.

bool PuzzleGameFtueCtrl::Repeating() const {
  return ftueConfig && ftueConfig->puzzleFtueHandMovement && ftueConfig->puzzleFtueHandMovement->ftueRepeatsUntilInput;
}

// Repeating wins over picking up: a demonstration that loops moves the hand alone and leaves the
// piece where it is.
bool PuzzleGameFtueCtrl::PicksUpPiece() const {
  return ftueConfig && ftueConfig->puzzleFtueHandMovement && ftueConfig->puzzleFtueHandMovement->ftuePicksUpPiece &&
         !Repeating();
}

void PuzzleGameFtueCtrl::OnEnable() {
  Listen(this, PuzzleEvents::Get().PuzzleGenerated, &PuzzleGameFtueCtrl::OnPuzzleGenerated);
}

void PuzzleGameFtueCtrl::OnPuzzleGenerated(const std::string& /*puzzleId*/) {
  const IQPuzzleFtueProgressionDataModel* record = GuidedRecord();
  const auto config = GetFtueConfigQry::Execute();
  if (!record || !config->puzzleFtueHandMovement) return;
  if (record->piecePlacedFirstTime) {
    triggered = true;
    return;
  }
  // A puzzle generated while the hand is moving does not start a second demonstration over the
  // first.
  if (demonstration_.IsRunning()) return;
  // Kept in the member before Show, because Repeating, PicksUpPiece and FtuePiece read it there
  // and throughout the routine.
  ftueConfig = config;
  Show();
}

PuzzlePieceDraggableCtrl* PuzzleGameFtueCtrl::FtuePiece() const {
  if (!puzzleGameGridCtrl || !ftueConfig) return nullptr;
  PuzzlePieceDraggableCtrl* piece = puzzleGameGridCtrl->GetPuzzlePieceDraggableCtrl(ftueConfig->ftuePieceId);
  // A piece still locked is not on the board for the player, nor for the guide.
  return piece && piece->_isUnlocked ? piece : nullptr;
}

void PuzzleGameFtueCtrl::Show() {
  if (!ftueFadeGroup || !ftueHand || !pieceParent || !FtuePiece()) return;
  // A repeating demonstration leaves input open and ends when the player picks up a piece or
  // closes the puzzle. The other kind blocks input and ends by itself after one pass.
  if (Repeating()) {
    stopOnPickUp_ = PuzzleEvents::Get().PuzzlePiecePickedUp.Subscribe(*this, [this] { Stop(); });
    stopOnClose_ = IQPuzzleEvents::Get().PuzzleClosed.Subscribe(*this, [this] { Stop(); });
  }
  triggered = true;
  demonstration_ = Demonstrate();
}

Routine PuzzleGameFtueCtrl::Demonstrate() {
  const PuzzleFtueHandMovementDataModel movement = Movement();
  const auto ease = static_cast<Ease>(movement.handMoveEase);
  if (!Repeating()) BlockInput(true);
  co_await Seconds(movement.delayBeforeFade);
  // Held by handle, so that after a wait the routine can tell whether the piece has been
  // destroyed. Each break below leads to Finish, which hides the hand and unblocks input.
  Handle<PuzzlePieceDraggableCtrl> piece = FtuePiece();
  Node& hand = *ftueHand;
  Group& group = *ftueFadeGroup;
  while (piece) {
    hand.SetWorldPosition(piece->GetRectTransform().WorldPosition());
    group.alpha = 0;
    group.GetNode().SetActive(true);
    activeTween = Tweens::Fade(group, 1, movement.ftueFadeTime);
    // The tween runs on its own; a wait of the same length holds the routine until it is done. The
    // moves below are paired with waits in the same way.
    co_await Seconds(movement.ftueFadeTime);

    co_await Seconds(movement.delayBeforeMovingToPiece);
    if (!piece) break;
    activeTween = Tweens::Move(hand, piece->GetRectTransform().WorldPosition(), movement.handMoveTime, Space::World)
                      .SetEase(ease);
    co_await Seconds(movement.handMoveTime);

    co_await Seconds(movement.delayBeforePickingUp);
    if (!piece || !puzzleGameGridCtrl) break;
    const bool carries = PicksUpPiece();
    if (carries) {
      // Takes the piece through the calls of a pick-up and moves it to the end of its siblings,
      // which draws it over them. A carrying demonstration has not subscribed Stop to
      // PuzzlePiecePickedUp, so it cannot end itself here.
      piece->OnPieceInteractionStarted();
      piece->GetRectTransform().SetAsLastSibling();
      piece->OnPiecePickedUp();
      piece->GetRectTransform().SetWorldPosition(pieceParent->WorldPosition());
      co_await Seconds(movement.delayAfterPickingUp);
    }

    if (!piece || !puzzleGameGridCtrl) break;
    const std::optional<Vec2> target = TargetPoint(*puzzleGameGridCtrl, *piece);
    if (!target) break;
    activeTween = Tweens::Move(hand, *target, movement.handMoveTime, Space::World).SetEase(ease);
    // The piece is not made a child of the hand; it is moved to pieceParent's position at every
    // update of the tween instead.
    if (carries)
      activeTween.OnUpdate(*this, [this, piece] {
        if (piece && pieceParent) piece->GetRectTransform().SetWorldPosition(pieceParent->WorldPosition());
      });
    co_await Seconds(movement.handMoveTime);

    if (carries) {
      co_await Seconds(movement.delayBeforeDropping);
      if (!piece || !puzzleGameGridCtrl) break;
      // Put exactly on the target before the drop is handled, since pieceParent need not lie at
      // the hand's own point and the piece could otherwise be dropped beside its cells.
      piece->GetRectTransform().SetWorldPosition(*target);
      puzzleGameGridCtrl->HandlePieceDropped(*piece);
    }
    // Without a carried piece the hand vanishes at once, but the wait below keeps its full length.
    activeTween = Tweens::Fade(group, 0, carries ? movement.ftueFadeTime : 0);
    co_await Seconds(movement.ftueFadeTime);

    if (!Repeating()) break;
    co_await Seconds(movement.delayBetweenFtueRepeats);
  }
  Finish();
}

// The routine is stopped before the clean-up so that it cannot resume and move the hand again.
// Stopping it also skips its own call to Finish, hence the call here.
void PuzzleGameFtueCtrl::Stop() {
  demonstration_.Stop();
  Finish();
}

// Both the routine's end and Stop come here. The tween is killed first because its updates may
// still move the piece. The step is saved as done even when the piece was lost halfway, so later
// puzzles do not start it again.
void PuzzleGameFtueCtrl::Finish() {
  activeTween.Kill();
  activeTween = {};
  PuzzleEvents::Get().PuzzlePiecePickedUp.Unsubscribe(std::exchange(stopOnPickUp_, {}));
  IQPuzzleEvents::Get().PuzzleClosed.Unsubscribe(std::exchange(stopOnClose_, {}));
  if (ftueFadeGroup) ftueFadeGroup->GetNode().SetActive(false);
  SetFlag(&IQPuzzleFtueProgressionDataModel::piecePlacedFirstTime);
  BlockInput(false);
}

}  // namespace Kestrel
