/*
 * Moves the hand, title, idle hints and praise of the tutorial along with the round index in
 * TutorialState and the score. The index picks an entry from each component's per-round list, and
 * an index outside the list shows nothing. Score, round and shape events restart the hand's
 * demonstration and the idle timer, while a finger on the screen pauses the hand until some time
 * after it lifts. Waits run as routines kept in members, so a newer event can stop the older wait
 * before starting its own. Subscriptions to the shared events have to be paired with an
 * unsubscribe by the same component.
 */
#include "meta/lobby/tutorial/tutorial_views.h"

#include "engine/ui/input.h"
#include "engine/ui/terms.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/classic/shape_display.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/core/tutorial_state.h"
#include "gameplay/presentation/combo_popups.h"
#include "gameplay/scoring/score_state.h"
#include "shared/shell/event_hubs.h"

namespace Kestrel {
namespace {

bool IsTutorialMode() { return GameStates::Get().GameMode() == GameModes::Tutorial; }
Event<>& RoundChanged() { return TutorialState::Get().CurrentRoundIdx.ValueChanged; }
int RoundIndex() { return TutorialState::Get().CurrentRoundIdx.GetValue(); }

// The middle shape of a full bank, or the only one.
const DraggableShapeCtrl* DemonstratedShape() {
  ShapeBankCtrl* bank = ShapeBankCtrl::Instance();
  if (!bank) return nullptr;
  // Counts the filled slots first, because a played shape leaves its slot empty. With only slot 2
  // filled, the count is 1 and the search returns that shape; with three filled, slot 1 is taken.
  // With two filled, slot 1 may itself be empty, so callers must accept null.
  const auto& slots = bank->GetCurrentShapes();
  const auto present = std::ranges::count_if(slots, [](const auto& shape) { return static_cast<bool>(shape); });
  if (present == 0) return nullptr;
  if (present == 1)
    return std::ranges::find_if(slots, [](const auto& shape) { return static_cast<bool>(shape); })->Get();
  return slots[1].Get();
}

}  // namespace

void TutorialEventListenerCtrl::SubscribeActions() {
  TutorialEvents& events = TutorialEvents::Get();
  events.OnTutorialStarted.Subscribe(*this, &TutorialEventListenerCtrl::OnTutorialStarted);
  events.OnTutorialRoundStarted.Subscribe(*this, &TutorialEventListenerCtrl::OnTutorialRoundStarted);
  events.OnTutorialRoundCompleted.Subscribe(*this, &TutorialEventListenerCtrl::OnTutorialRoundCompleted);
  events.OnTutorialCompleted.Subscribe(*this, &TutorialEventListenerCtrl::OnTutorialCompleted);
}

void TutorialEventListenerCtrl::UnsubscribeActions() {
  TutorialEvents& events = TutorialEvents::Get();
  // The four events share one type, so a single loop can drop them all. An event added to
  // SubscribeActions has to be added to this list too.
  for (Event<>* event : {&events.OnTutorialStarted, &events.OnTutorialRoundStarted, &events.OnTutorialRoundCompleted,
                         &events.OnTutorialCompleted})
    event->Unsubscribe(*this);
}

void TutorialFtueHandCtrl::OnCreate() {
  if (handCanvasGroup) handCanvasGroup->alpha = 0;
  if (handParent) handParent->SetActive(false);
}

void TutorialFtueHandCtrl::OnTutorialStarted() {
  active_ = true;
  if (handCanvasGroup) handCanvasGroup->alpha = 0;
  if (shapeCanvasGroup) shapeCanvasGroup->alpha = shapeAlpha;
  if (handParent) handParent->SetActive(false);
  // Drops earlier subscriptions first, so a second start does not make each event call SetupRound
  // twice.
  Unsubscribe();
  ScoreEvents::Get().CurrentScoreChanged.Subscribe(*this, &TutorialFtueHandCtrl::SetupRound);
  RoundChanged().Subscribe(*this, &TutorialFtueHandCtrl::SetupRound);
  GameEvents::Get().OnShapesGenerated.Subscribe(*this, &TutorialFtueHandCtrl::OnShapesGenerated);
  SetupRound();
}

// Clearing `active_` makes Update ignore touches, so a finger lifted after the end cannot bring
// the demonstration back.
void TutorialFtueHandCtrl::OnTutorialCompleted() {
  StopRoutines();
  Unsubscribe();
  active_ = false;
}

// Runs on each score change, round change and new set of shapes. Several of these may arrive for
// one move; each call stops the demonstration the last one started, so only the newest survives
// its starting delay.
void TutorialFtueHandCtrl::SetupRound() {
  if (!shapeDisplay || !handParent) return;
  shapeDisplay->ClearShapeDisplay();
  HideHand();
  StopRoutines();
  demonstration_ = Demonstrate();
}

// Stops the tweens as well as the routines, since a fade already under way would otherwise raise
// the alpha again after it is set to 0.
void TutorialFtueHandCtrl::StopCurrentRound() {
  if (handParent) Tweens::Kill(*handParent);
  if (handCanvasGroup) {
    Tweens::Kill(*handCanvasGroup);
    handCanvasGroup->alpha = 0;
  }
  StopRoutines();
}

void TutorialFtueHandCtrl::ResetCurrentRound() {
  HideHand();
  StopRoutines();
  demonstration_ = Demonstrate();
}

bool TutorialFtueHandCtrl::HasInputThisFrame() { return Input::Get().TouchCount() > 0; }

// Acts only on the change between touching and not touching. Touch counts of 0, 1, 2, 1, 0 over
// five frames stop the hand once, at the first 1, and start one wait, at the last 0; a second
// finger changes nothing.
void TutorialFtueHandCtrl::Update() {
  if (!active_) return;
  const bool touching = HasInputThisFrame();
  if (touching && !previousFrameTouchInput_) {
    StopCurrentRound();
  } else if (!touching && previousFrameTouchInput_) {
    StopRoutines();
    waitAfterInput_ = WaitAfterInput();
  }
  previousFrameTouchInput_ = touching;
}

const TutorialFtueHandContainer* TutorialFtueHandCtrl::CurrentHand() const {
  const int round = RoundIndex();
  // `std::ssize` is signed, so the comparison with the int index holds. Null covers an index past
  // either end as well as a round whose entry is empty.
  if (round < 0 || round >= std::ssize(tutorialFtueHands) || !tutorialFtueHands[round]) return nullptr;
  return &*tutorialFtueHands[round];
}

// Stops the hand's tweens and hides it and the carried shape.
void TutorialFtueHandCtrl::HideHand() {
  if (handParent) Tweens::Kill(*handParent);
  if (handCanvasGroup) {
    Tweens::Kill(*handCanvasGroup);
    handCanvasGroup->alpha = 0;
  }
  if (shapeVisualTransform) shapeVisualTransform->SetActive(false);
}

void TutorialFtueHandCtrl::StopRoutines() {
  demonstration_.Stop();
  waitAfterInput_.Stop();
}

void TutorialFtueHandCtrl::Unsubscribe() {
  ScoreEvents::Get().CurrentScoreChanged.Unsubscribe(*this);
  RoundChanged().Unsubscribe(*this);
  GameEvents::Get().OnShapesGenerated.Unsubscribe(*this);
}

Routine TutorialFtueHandCtrl::WaitAfterInput() {
  const TutorialFtueHandContainer* hand = CurrentHand();
  if (!hand) co_return;
  co_await Seconds(hand->delayAfterInput);
  // Looks the hand up again, because the pointer taken before the wait may no longer match the
  // current round's entry.
  if (!CurrentHand()) co_return;
  ResetCurrentRound();
}

// Waits, picks a shape from the bank, then repeats the pick-up and move until the routine is
// stopped from outside. It ends early, showing nothing, when the round has no hand or the bank
// offers no shape.
Routine TutorialFtueHandCtrl::Demonstrate() {
  const TutorialFtueHandContainer* found = CurrentHand();
  if (!found) co_return;
  // A copy, because the routine lives across many frames and must not depend on a pointer into the
  // vector.
  const TutorialFtueHandContainer hand = *found;
  co_await Seconds(hand.delayBeforeStarting);

  // Chosen after the starting delay, so it is the shape the bank holds at that moment and not the
  // one from when the round was set up.
  const Handle shape(DemonstratedShape());
  if (!shape || !shape->ShapeDto) co_return;
  shapeDisplay->ClearShapeDisplay();
  shapeDisplay->CreateShapeDisplay(std::make_shared<ShapeDTO>(*shape->ShapeDto));
  shapeDisplay->SetShapeDisplayColor(shape->ShapeColor);
  const Vec2 start = shape->GetNode().WorldPosition();
  // Read once and kept. Each pass puts the carried shape at zero and moves it back, so reading the
  // position again after an interrupted pass could take a point on the way for the resting place.
  if (shapeVisualTransform && !shapeRest_) shapeRest_ = shapeVisualTransform->position;
  const Vec2 shapeRest = shapeRest_.value_or(Vec2());
  const Vec2 cellScale =
      IGameplayCompatibility::Instance() ? IGameplayCompatibility::Instance()->GetCellLocalScale() : Vec2(1);

  // With the default times one pass lasts 0.25 + 0.2 + 0.3 + 0.15 + 1 + 0.3 + 0.25 + 0.6 = 3.05
  // seconds, plus the frame waited at its start.
  while (true) {
    handParent->SetActive(true);
    if (shapeCanvasGroup) shapeCanvasGroup->alpha = 0;
    handParent->SetWorldPosition(start);
    co_await NextFrame();

    if (handCanvasGroup) {
      handCanvasGroup->alpha = 0;
      Tweens::Fade(*handCanvasGroup, 1, hand.handFadeInTime);
    }
    // Without this wait the fade overlaps the next delay: by default the pick-up then begins after
    // 0.2 seconds, with 0.05 seconds of the fade still to run.
    if (hand.waitForHandFadeIn) co_await Seconds(hand.handFadeInTime);
    co_await Seconds(hand.delayBeforePickingUp);

    if (shapeVisualTransform) {
      // It rises from the bank to where it floats over the finger, and grows to the board's size.
      Node& carried = shapeVisualTransform->SetActive(true);
      carried.scale = Vec2(0.5f);
      carried.position = {};
      Tweens::Scale(carried, cellScale, hand.pickingUpTime).SetEase(hand.moveToOffsetEase);
      Tweens::Move(carried, shapeRest, hand.pickingUpTime).SetEase(hand.moveToOffsetEase);
    }
    if (shapeCanvasGroup) Tweens::Fade(*shapeCanvasGroup, shapeAlpha, hand.pickingUpTime);
    // The rise, growth and fade run side by side, and the routine waits by time rather than on the
    // tweens. Later steps therefore keep their schedule when an optional node is absent.
    Tweens::Move(*handParent, start + Vec2(0, hand.offsetForPickingUp), hand.pickingUpTime, Space::World)
        .SetEase(hand.moveToOffsetEase);
    co_await Seconds(hand.pickingUpTime);
    co_await Seconds(hand.delayAfterPickingUp);

    // With no target the hand stays above the bank for the same time, then fades.
    if (hand.handTarget)
      Tweens::Move(*handParent, hand.handTarget->WorldPosition(), hand.handMoveTime, Space::World)
          .SetEase(hand.moveToPlacementEase);
    co_await Seconds(hand.handMoveTime);
    co_await Seconds(hand.delayBeforeFadingHandOut);

    if (handCanvasGroup) Tweens::Fade(*handCanvasGroup, 0, hand.handFadeInTime);
    co_await Seconds(hand.handFadeInTime);
    co_await Seconds(hand.delayBetweenRepeat);

    if (handCanvasGroup) handCanvasGroup->alpha = 0;
    handParent->SetActive(false);
    if (shapeVisualTransform) shapeVisualTransform->SetActive(false);
  }
}

void TutorialRoundInfoCtrl::OnEnable() {
  if (IsTutorialMode()) RoundChanged().Subscribe(*this, &TutorialRoundInfoCtrl::CurrentRoundIdxOnValueChanged);
}

void TutorialRoundInfoCtrl::OnStart() {
  if (!IsTutorialMode()) {
    if (tutorialCanvas) tutorialCanvas->SetActive(false);
    return;
  }
  if (tutorialCanvas) tutorialCanvas->SetActive(true);
  // Called directly, because the round already set at the start brings no change event to wait
  // for.
  CurrentRoundIdxOnValueChanged();
  onTutorialStarted.Raise();
}

void TutorialRoundInfoCtrl::OnDestroy() { RoundChanged().Unsubscribe(*this); }

void TutorialRoundInfoCtrl::CurrentRoundIdxOnValueChanged() {
  if (txtRoundTitle) txtRoundTitle->text.clear();
  // Stops a title still waiting for an earlier round, which would otherwise appear over the new
  // one.
  delayedTitle_.Stop();
  const GameRoundDataModel* round = TutorialState::CurrentRound();
  // Having no current round is how the end of the tutorial is recognised here.
  if (!round) return onTutorialCompleted.Raise();
  if (round->roundLocalizationKey.empty() || !HasTerm(round->roundLocalizationKey)) return;
  std::string title = Term(round->roundLocalizationKey);
  if (RoundIndex() == 0) {
    if (txtRoundTitle) txtRoundTitle->text = std::move(title);
  } else {
    delayedTitle_ = ShowTitleLater(std::move(title));
  }
}

// Takes the title by value, so the routine owns the text through its wait. Without tutorial
// content the delay is 0.
Routine TutorialRoundInfoCtrl::ShowTitleLater(std::string title) {
  const auto& content = TutorialState::Get().CurrentTutorialDataModel;
  co_await Seconds(content ? content->delayBetweenRounds : 0);
  if (txtRoundTitle) txtRoundTitle->text = std::move(title);
}

void TutorialIdleTimeoutCtrl::OnCreate() {
  if (!IsTutorialMode()) return;
  ScoreEvents::Get().CurrentScoreChanged.Subscribe(*this, &TutorialIdleTimeoutCtrl::ResetIdleTimer);
  RoundChanged().Subscribe(*this, &TutorialIdleTimeoutCtrl::ResetIdleTimer);
  // Remembers that the subscriptions were made, so OnDisable undoes them even if the game mode has
  // changed by then.
  init_ = true;
}

void TutorialIdleTimeoutCtrl::OnStart() {
  if (IsTutorialMode()) ResetIdleTimer();
}

void TutorialIdleTimeoutCtrl::OnDisable() {
  if (init_) {
    ScoreEvents::Get().CurrentScoreChanged.Unsubscribe(*this);
    RoundChanged().Unsubscribe(*this);
  }
  timer_.Stop();
}

// Notes the score and starts the count from zero. With a timeout of 15, a score change after 10
// seconds puts the next hint at 25 seconds, not 15.
void TutorialIdleTimeoutCtrl::ResetIdleTimer() {
  previousScore_ = ScoreState::GetCurrentScore();
  timer_.Stop();
  timer_ = Timer();
}

void TutorialIdleTimeoutCtrl::InvokeEventForCurrentRound() {
  const int round = RoundIndex();
  if (round >= 0 && round < std::ssize(onRoundTimeouts)) onRoundTimeouts[round].Raise();
}

// Keeps running after a hint: an untouched round raises its event at 15, 30 and 45 seconds with
// the default timeout.
Routine TutorialIdleTimeoutCtrl::Timer() {
  while (true) {
    co_await Seconds(idleTimeout);
    if (ScoreState::GetCurrentScore() == previousScore_) InvokeEventForCurrentRound();
  }
}

TutorialFeedbackContainer* TutorialComboCtrl::Container(int round) const {
  return round >= 0 && round < std::ssize(feedbackContainers) ? feedbackContainers[round].get() : nullptr;
}

// Uses the round index as it stands when the event arrives, so the index must not advance before
// the event is raised. A round without a container leaves the others' objects as they are.
void TutorialComboCtrl::OnTutorialRoundCompleted() {
  const int current = RoundIndex();
  if (!Container(current)) return;
  for (int round = 0; round < std::ssize(feedbackContainers); ++round)
    if (const auto& container = feedbackContainers[round]; container && container->parentObject)
      container->parentObject->SetActive(round == current);
  Container(current)->OnRoundCompleted.Raise();
}

void TutorialComboCtrl::TriggerTutorialRoundFeedback(int round) {
  TutorialFeedbackContainer* container = Container(round);
  if (!container) return;
  if (container->feedbackTextCtrl) container->feedbackTextCtrl->Spawn(container->feedbackText, container->colour);
  if (!container->sfxName.empty()) WithAudio(&AudioManager::PlayVoByName, container->sfxName);
}

void TutorialComboCtrl::TriggerTutorialRoundCombo(int round) {
  TutorialFeedbackContainer* container = Container(round);
  // Hands over the zero-based round index itself, so the first round spawns 0.
  if (container && container->comboTextCtrl) container->comboTextCtrl->Spawn(round);
}

}  // namespace Kestrel
