// What the tutorial game shows: a hand that carries the shape to play to its place, the round's title, a hint when the
// player stays idle, and praise when a round is completed. They read the rounds from TutorialState.
#pragma once

#include "prelude.h"

namespace Kestrel {

class ComboTextCtrl;
class FeedbackTextCtrl;
class ShapeUIDisplayCtrl;

// Turns the tutorial's events into events of the scene.
class TutorialEventListenerCtrl : public Component {
 public:
  Event<> tutorialStarted, tutorialRoundStarted, tutorialRoundCompleted, tutorialCompleted;

  virtual void SubscribeActions();
  void UnsubscribeActions();
  virtual void OnTutorialStarted() { tutorialStarted.Raise(); }
  void OnTutorialRoundStarted() { tutorialRoundStarted.Raise(); }
  void OnTutorialRoundCompleted() { tutorialRoundCompleted.Raise(); }
  void OnTutorialCompleted() { tutorialCompleted.Raise(); }

 private:
  void OnCreate() override { SubscribeActions(); }
  void OnDisable() override { UnsubscribeActions(); }
};

// One round's demonstration. Times are in seconds.
struct TutorialFtueHandContainer {
  Handle<Node> handTarget;
  float delayBeforeStarting = 0.5f;
  float delayBetweenRepeat = 0.6f;
  float delayAfterInput = 2;
  bool waitForHandFadeIn = true;
  float handFadeInTime = 0.25f;
  float delayBeforePickingUp = 0.2f;
  Ease moveToOffsetEase = Ease::OutQuad;
  float pickingUpTime = 0.3f;
  float offsetForPickingUp = 120;  // Upwards, from where the shape waits in the bank.
  float delayAfterPickingUp = 0.15f;
  Ease moveToPlacementEase = Ease::InOutQuad;
  float handMoveTime = 1;
  float delayBeforeFadingHandOut = 0.3f;
};

class TutorialFtueHandCtrl : public Component {
 public:
  Handle<Node> handParent;
  Handle<Group> handCanvasGroup;
  Handle<ShapeUIDisplayCtrl> shapeDisplay;
  Handle<Node> shapeVisualTransform;
  Handle<Group> shapeCanvasGroup;
  float shapeAlpha = 0.7f;
  // By round; a round without one shows no hand.
  std::vector<std::optional<TutorialFtueHandContainer>> tutorialFtueHands;

  void OnTutorialStarted();
  void OnTutorialCompleted();
  void SetupRound();
  void OnShapesGenerated() { SetupRound(); }
  void StopCurrentRound();
  void ResetCurrentRound();
  static bool HasInputThisFrame();

 private:
  void OnCreate() override;
  void OnDisable() override { Unsubscribe(); }
  void Update() override;

  const TutorialFtueHandContainer* CurrentHand() const;
  void HideHand();
  void StopRoutines();
  void Unsubscribe();
  Routine Demonstrate();
  Routine WaitAfterInput();

  bool active_ = false, previousFrameTouchInput_ = false;
  std::optional<Vec2> shapeRest_;  // Where the carried shape floats over the hand, as the scene put it.
  Routine demonstration_, waitAfterInput_;
};

// Shows the title of each round: the first at once, the later ones when the round has had time to appear.
class TutorialRoundInfoCtrl : public Component {
 public:
  Handle<Node> tutorialCanvas;
  Handle<Text> txtRoundTitle;
  Event<> onTutorialStarted, onTutorialCompleted;

  void CurrentRoundIdxOnValueChanged();

 private:
  void OnEnable() override;
  void OnStart() override;
  void OnDestroy() override;
  Routine ShowTitleLater(std::string title);

  Routine delayedTitle_;
};

// Raises the round's event every `idleTimeout` seconds in which the score stays the same.
class TutorialIdleTimeoutCtrl : public Component {
 public:
  float idleTimeout = 15;
  std::vector<Event<>> onRoundTimeouts;  // By round.

  void ResetIdleTimer();
  void InvokeEventForCurrentRound();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDisable() override;
  Routine Timer();

  int previousScore_ = 0;
  bool init_ = false;
  Routine timer_;
};

// One round's praise.
struct TutorialFeedbackContainer {
  Handle<Node> parentObject;
  Event<> OnRoundCompleted;
  Handle<FeedbackTextCtrl> feedbackTextCtrl;
  Handle<ComboTextCtrl> comboTextCtrl;
  std::string feedbackText;
  Color colour = kWhite;
  std::string sfxName;  // A voice clip; none when empty.
};

class TutorialComboCtrl : public Component {
 public:
  // By round. Their events are wired once they are in place.
  std::vector<std::unique_ptr<TutorialFeedbackContainer>> feedbackContainers;

  void OnTutorialRoundCompleted();
  void TriggerTutorialRoundFeedback(int round);
  void TriggerTutorialRoundCombo(int round);

 private:
  TutorialFeedbackContainer* Container(int round) const;
};

}  // namespace Kestrel
