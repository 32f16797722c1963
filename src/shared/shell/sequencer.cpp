/*
 * Plays a list of steps one after another in a coroutine, each step in a routine of its own that
 * the sequence polls. Init must make the command instances before Play, since a step without one
 * only waits out its delay and raises its start and complete events.
 */
#include "shared/shell/sequencer.h"

namespace Kestrel {

void SequencerCtrl::Init() {
  for (auto step = sequenceSteps.rbegin(); step != sequenceSteps.rend(); ++step) {
    if (step->disableThisStep || !step->command) continue;
    if (!step->instance) step->instance = step->command->CreateInstance(step->targetObject);
    step->instance->Init();
  }
}

void SequencerCtrl::OnEnable() {
  if (playOnEnable) Play();
}

void SequencerCtrl::OnStart() {
  if (playOnStart) Play();
}

void SequencerCtrl::OnDisable() {
  for (const SequencerStepCtrl& step : sequenceSteps)
    if (!step.disableThisStep && step.instance) step.instance->Disable();
}

void SequencerCtrl::Play(std::function<void()> completionCallback) {
  sequence_.Stop();
  sequence_ = RunSequence(std::move(completionCallback));
}

void SequencerCtrl::Stop() {
  StopRoutines();
  OnDisable();
}

void SequencerCtrl::Restore() {
  for (SequencerStepCtrl& step : sequenceSteps)
    if (!step.disableThisStep && step.instance) std::exchange(step.instance, nullptr)->Restore();
}

Routine SequencerCtrl::RunSequence(std::function<void()> completionCallback) {
  onSequenceStart.Raise();
  for (std::size_t index = 0; index < sequenceSteps.size(); ++index) {
    if (sequenceSteps[index].disableThisStep) continue;
    // Not awaited, which would stop the step together with this routine.
    const Routine step = RunStep(&sequenceSteps[index]);
    co_await While([&step] { return step.IsRunning(); });
  }
  onSequenceComplete.Raise();
  if (completionCallback) completionCallback();
}

Routine SequencerCtrl::RunStep(SequencerStepCtrl* step) {
  // Reset before Execute, as a command may complete inside that call; onCommandComplete then comes
  // before onCommandExecute.
  step->isComplete = false;
  step->onStepStart.Raise();
  if (step->commandExecutionDelay > 0) co_await Seconds(step->commandExecutionDelay);
  // The copy keeps the command alive while this routine waits, even if Restore drops it from the
  // step.
  if (const auto instance = step->instance) {
    instance->Execute([step] {
      step->isComplete = true;
      step->onCommandComplete.Raise();
    });
    step->onCommandExecute.Raise();
    if (!step->joinWithNextStep) co_await Until([step] { return step->isComplete; });
  }
  // With `joinWithNextStep` the command may still be running here, so onSequenceComplete can also
  // come before the last command ends.
  step->onStepComplete.Raise();
}

}  // namespace Kestrel
