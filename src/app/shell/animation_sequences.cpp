/*
 * Finds the UI kit's sequences by name, starts them, and runs lists of animations step by step.
 * Both runners start a step and then look once a frame whether it still plays, so a step must
 * count as playing when its start returns, or the run moves straight on. They walk over a copy of
 * their list, which may therefore change during a run.
 */
#include "app/shell/animation_sequences.h"

namespace Kestrel {

using Corvane::Ui::Sequence;

Sequence* VozazozodeSequencesWrapper::GetSequence(std::string_view id) {
  const auto hasId = [id](const auto& transition) { return transition.id == id; };
  // A sequence without transitions has no name and is passed over; of two with the same name the
  // first wins.
  for (Sequence& sequence : sequences)
    if (!sequence.transitionData.empty() && std::visit(hasId, sequence.transitionData.front())) return &sequence;
  return nullptr;
}

Sequence* VozazozodeSequencesWrapper::Play(std::string_view name, bool isAnimationSingleFrame, bool interrupt,
                                           bool fireEvents) {
  Sequence* sequence = GetSequence(name);
  if (sequence)
    sequence->Play(*visualObject, isAnimationSingleFrame, interrupt, fireEvents);
  else
    Log::Error("VozazozodeSequencesWrapper sequence with name {} was not found!", name);
  return sequence;
}

Sequence* VozazozodeSequencesWrapper::PlayInstantly(std::string_view name, bool isAnimationSingleFrame, bool interrupt,
                                                    bool fireEvents) {
  Sequence* sequence = Play(name, isAnimationSingleFrame, interrupt, fireEvents);
  // Runs even when the name was not found, so visualObject must be set in either case.
  visualObject->Tick(0);
  return sequence;
}

void VozazozodeSequencesWrapper::Tick(float deltaTime) {
  Container::Tick(deltaTime);
  if (visualObject) visualObject->ForceAnimatorUpdate = true;
}

Wait WaitUntilFinished(Handle<Sequence> sequence, CancellationToken token) {
  return While([sequence] { return sequence && sequence->IsPlaying; }, std::move(token));
}

Task<> VozazozodeSequencer::RunSequence(bool instant) {
  for (const auto& player : std::vector(animationSteps)) {
    if (!player) continue;
    for (const Handle<Sequence> opening = player->PlayOpenInstantly(instant); opening && opening->IsPlaying;) {
      // Tested on each frame, so a Skip() in the middle of a run also cuts short the sequence now
      // playing.
      if (isSkipping_) player->Skip(*opening);
      co_await NextFrame();
      // The player may be destroyed during the wait, and the next pass could use it.
      if (!player) break;
    }
  }
}

void VozazozodeSequenceAnimationElement::Play() {
  sequence_ = player_ ? player_->PlayInstantly(animationType_) : nullptr;
}

void TimerAnimationSequenceElement::Play() {
  if (onStart_) onStart_();
  endsAt_ = Time::Get().now + seconds_;
}

void TaskAnimationSequenceElement::Play() {
  endsAt_ = Time::Get().now + seconds_;
  animation_ = animate_();
}

void CallbackAnimationSequenceElement::Play() {
  listening_ = std::make_unique<Object>();
  // Before the action, which may finish at once.
  finished_.SubscribeDuring(*listening_, *this, [this] { listening_.reset(); });
  onStart_();
}

Task<> GeneralAnimationSequencer::RunSequence(CancellationToken token) const {
  for (const auto& step : std::vector(animationSteps_)) {
    token.ThrowIfCancelled();
    step->Play();
    co_await While([step] { return step->IsPlaying(); }, token);
  }
}

}  // namespace Kestrel
