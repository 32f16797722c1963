/*
 * Implements the steps a group queues up: callbacks, fades, one-shot clips and waits.
 * Sequencer::Tick starts the head, ticks it and drops it once it has marked itself complete, then
 * goes on to the next in the same call.
 */
#include "kit/ui/transitions.h"

#include "kit/ui/visual_object.h"

namespace Corvane::Ui {

void TransitionCallback::Start() {
  // A callback that threw would otherwise block its queue for good.
  if (callback_) Guarded(callback_);
  Complete();
}

void TransitionCrossFade::Start() {
  weightOnStart_ = target_.Weight;
  // With a weight of 0.6 and a setting of 0.25 s, the fade takes 0.1 s.
  duration_ = (1 - weightOnStart_) * settings_.duration;
  if (settings_.restartAnimation) group_.SetAnimationTime(target_, 0);
  // Finishing here also keeps Tick from dividing by a zero duration.
  if (duration_ > 0) return;
  group_.SetWeight(target_, 1);
  Complete();
}

void TransitionCrossFade::Tick(float deltaTime) {
  elapsed_ += deltaTime;
  if (elapsed_ >= duration_) {
    group_.SetWeight(target_, 1);
    return Complete();
  }
  const float x = weightOnStart_ + elapsed_ / duration_;
  const bool eased = settings_.mode == TransitionSettingsCrossFade::Mode::Ease;
  group_.SetWeight(target_, eased ? Easing::Ease(settings_.easeType, x) : settings_.animationCurve.Evaluate(x));
}

void TransitionOneShot::Start() {
  group_.SetWeight(target_, 1);
  group_.SetAnimationTime(target_, 0);
}

void TransitionOneShot::Tick(float deltaTime) {
  elapsed_ += deltaTime;
  if (elapsed_ < group_.GetAnimationLength(target_) * exitTime_) return;
  // A long step may pass the exit point, so the clip is set back to it.
  group_.SetAnimationTime(target_, exitTime_);
  Complete();
}

void TransitionWait::Tick(float deltaTime) {
  elapsed_ += deltaTime;
  if (elapsed_ >= duration_) Complete();
}

void Sequencer::Tick(float deltaTime) {
  using enum Transition::Progress;
  while (!queue_.empty()) {
    // The copy keeps the head alive if its callback clears the queue.
    const std::shared_ptr<Transition> head = queue_.front();
    if (head->CurrentProgress == NotStarted) {
      // Set before Start, so that a nested Tick does not run the callback again.
      head->CurrentProgress = InProgress;
      head->Start();
    }
    if (head->CurrentProgress == InProgress) head->Tick(deltaTime);
    if (head->CurrentProgress != Complete) return;
    // A callback may already have removed the head.
    if (!queue_.empty() && queue_.front() == head) queue_.erase(queue_.begin());
  }
}

bool Sequencer::IsHeldByCallback() const {
  return !queue_.empty() && queue_.front()->CurrentProgress == Transition::Progress::InProgress &&
         dynamic_cast<const TransitionCallback*>(queue_.front().get());
}

}  // namespace Corvane::Ui
