/*
 * Finds and plays sequences by name, and runs lists of steps as coroutines that start a step, look
 * once a frame whether it still plays, and then go on to the next. The timer and callback steps
 * decide here what "still plays" means for them.
 */
#include "shared/shell/named_sequences.h"

namespace Kestrel {

using Corvane::Ui::Sequence;

// The first match wins, and a sequence without transitions can never be found.
Sequence* VozazozodeSequencesWrapper::GetSequence(std::string_view id) {
  for (Sequence& sequence : sequences)
    if (!sequence.transitionData.empty() &&
        std::visit([&](const auto& first) { return first.id == id; }, sequence.transitionData.front()))
      return &sequence;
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
  // A tick of zero time applies the start of the sequence now instead of at the next regular tick.
  visualObject->Tick(0);
  return sequence;
}

void VozazozodeSequencesWrapper::Tick(float deltaTime) {
  Container::Tick(deltaTime);
  if (visualObject) visualObject->ForceAnimatorUpdate = true;
}

Wait WaitUntilFinished(Handle<Sequence> sequence, CancellationToken cancellation) {
  return {WaitPhase::Update, [sequence] { return !sequence || !sequence->IsPlaying; }, std::move(cancellation)};
}

Task<> VozazozodeSequencer::RunSequence(bool instant) {
  // Walks a copy, so a change to animationSteps between frames cannot invalidate the loop.
  for (const auto& player : std::vector(animationSteps)) {
    const Handle<Sequence> sequence = player ? player->PlayOpenInstantly(instant) : nullptr;
    // Player and sequence are tested again after each frame, as either may have gone meanwhile.
    while (player && sequence && sequence->IsPlaying) {
      if (isSkipping_) player->Skip(*sequence);
      co_await NextFrame();
    }
  }
}

void TimerAnimationSequenceElement::Play() {
  if (startAction_) startAction_();
  timer_ = AsTask(Seconds(seconds_));
}

void CallbackAnimationSequenceElement::Play() {
  // This object is both the "playing" flag and the owner of the subscription. It must exist before
  // startAction_ runs, so that an event raised inside the action ends the step instead of being
  // missed.
  playing_ = std::make_unique<Object>();
  finished_.Subscribe(*playing_, [this] { playing_.reset(); });
  startAction_();
}

Task<> GeneralAnimationSequencer::Run(Liveness owner, Steps steps) {
  for (const auto& step : steps) {
    if (!owner) break;
    step->Play();
    while (owner && step->IsPlaying()) co_await NextFrame();
  }
}

}  // namespace Kestrel
