// The first-time guidance of the picture puzzles: after the first chest, four steps walk the player through the
// feature once. The lobby points at the collection's button, the collection at the guided puzzle's card and then at its
// close button, and the puzzle screen plays a hand that carries the guided piece to its place. Each step needs the
// configuration's guidance switched on, shows at most once while its component is enabled, and sets its saved flag
// once for good.
#pragma once

#include "engine/anim/tween.h"
#include "engine/ui/scroll_view.h"
#include "prelude.h"
#include "shared/data/puzzles.h"

namespace Kestrel {

class IQPuzzleCollectionScreenCtrl;
struct FtueData;
class PuzzleGameGridCtrl;
class PuzzlePieceDraggableCtrl;

// Step 1, in the lobby: once the feature is revealed and the first chest opened, until the collection is opened.
class IQPuzzleFtueMainMenuCtrl : public Component {
 public:
  Handle<Node> collectionButton;
  Event<> collectionFtuePending, collectionFtueActivated;
  bool triggered = false, pendingTriggered = false;

  // Shows the step when its condition holds.
  void TriggerFtue();

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnFtueSceneLoaded();
  void OnLobbyAnimationFinished();
  void OnGachaContextChanged();
  void GivePendingNotice();
  void StopWaitingForLobbyAnimation();

  SubscriptionId lobbyAnimationFinished_ = SubscriptionId::None;
  // The highlight given, while the overlay still holds it: another would wait behind it and cover the collection.
  std::weak_ptr<FtueData> highlight_;
};

// Step 2, in the collection: until a puzzle has been opened, the card of the guided puzzle.
class IQPuzzleOpenPuzzleFtueCtrl : public Component {
 public:
  Handle<IQPuzzleCollectionScreenCtrl> collectionCtrl;
  bool triggered = false;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnCollectionContextChanged();
  void Show();
  void ReleaseView();

  // The view that holds the card, kept still while the hand points at it: a drag begun on the card would carry it out
  // from under the hand, and the dimming lets nothing else bring it back.
  Handle<ScrollView> heldView_;
  std::weak_ptr<FtueData> highlight_;
};

// Step 3, in the collection: once the first puzzle has been closed, the close button.
class IQPuzzleExitCollectionFtueCtrl : public Component {
 public:
  Handle<Node> exitCollectionButton;
  bool triggered = false;

 private:
  void OnEnable() override;
  void OnPuzzleClosed(const std::string& puzzleId);
  void Show();
};

// Step 4, on the puzzle screen: a hand fades in over the guided piece, carries it to its place and drops it there as
// the player would, with input blocked; or, where the configuration repeats it, only shows the way, over and over, with
// input free, until the player picks up a piece or closes the puzzle.
class PuzzleGameFtueCtrl : public Component {
 public:
  static constexpr const char* InputBlockerKey = "PuzzleGame_Ftue";
  static constexpr float InputBlockerLimit = 10;

  Handle<Group> ftueFadeGroup;
  Handle<Node> ftueHand, pieceParent;  // Where a carried piece sits, on the hand.
  Handle<PuzzleGameGridCtrl> puzzleGameGridCtrl;
  std::shared_ptr<const IQPuzzleFtueConfigDataModel> ftueConfig;  // As at the trigger.
  bool triggered = false;
  Tween activeTween;

  bool Repeating() const;
  bool PicksUpPiece() const;
  bool Demonstrating() const { return demonstration_.IsRunning(); }

 private:
  void OnEnable() override;
  void OnPuzzleGenerated(const std::string& puzzleId);
  void Show();
  Routine Demonstrate();
  void Stop();
  void Finish();
  PuzzlePieceDraggableCtrl* FtuePiece() const;
  const PuzzleFtueHandMovementDataModel& Movement() const { return *ftueConfig->puzzleFtueHandMovement; }

  Routine demonstration_;
  // A repeating guide's stops.
  SubscriptionId stopOnPickUp_ = SubscriptionId::None, stopOnClose_ = SubscriptionId::None;
};

}  // namespace Kestrel
