// Short scripted animations: a list of steps, each a command (sequencer_commands.h) on a node.
//
//   auto& sequencer = node.Add<SequencerCtrl>();
//   sequencer.Then<ScaleSequencerCommand>(icon, {.duration = 0.3f, .setOnSequenceStart = true}).joinWithNextStep =
//   true; sequencer.Then<PlayParticleSystemSequencerCommand>(sparks).commandExecutionDelay = 0.1f;
// The shell offers all of these to screens; this game's screens use only some of them.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct ISequencerCommand {
  using Done = std::function<void()>;

  virtual ~ISequencerCommand() = default;
  // Before the first Execute: notes how the target is, and may give it its start value.
  virtual void Init() {}
  // Completes at once when the target has gone.
  virtual void Execute(Done onCommandComplete) = 0;
  virtual void Restore() {}
  virtual void Disable() {}
};

// A command's parameters, from which commands for any number of targets can be made.
struct BaseSequencerCommandSo {
  virtual ~BaseSequencerCommandSo() = default;
  // Throws when the target is missing or lacks the component that the command needs.
  virtual std::shared_ptr<ISequencerCommand> CreateInstance(Handle<Node> target) const = 0;
};

template <class Command>
struct SequencerCommandSo : BaseSequencerCommandSo {
  explicit SequencerCommandSo(Command::Data data = {}) : data(std::move(data)) {}
  std::shared_ptr<ISequencerCommand> CreateInstance(Handle<Node> target) const override {
    return std::make_shared<Command>(target, data);
  }

  Command::Data data;
};

struct SequencerStepCtrl {
  Handle<Node> targetObject;
  std::shared_ptr<const BaseSequencerCommandSo> command;
  bool disableThisStep = false;
  float commandExecutionDelay = 0;
  bool joinWithNextStep = false;  // The next step starts without waiting for this command.
  Event<> onStepStart, onCommandExecute, onCommandComplete, onStepComplete;

  std::shared_ptr<ISequencerCommand> instance;
  bool isComplete = false;
};

class SequencerCtrl : public Component {
 public:
  bool playOnStart = false, playOnEnable = false;
  std::deque<SequencerStepCtrl> sequenceSteps;
  Event<> onSequenceStart, onSequenceComplete;

  template <class Command>
  SequencerStepCtrl& Then(Handle<Node> target, Command::Data data = {}) {
    return sequenceSteps.emplace_back(target, std::make_shared<SequencerCommandSo<Command>>(std::move(data)));
  }

  // From the last step to the first, so that the first step's start value is the one that stays.
  void Init();
  // Starts afresh; a step that is already waiting runs on to its end.
  void Play(std::function<void()> completionCallback = {});
  void Stop();
  // Until the next Init, every step then completes at once.
  void Restore();

 protected:
  void OnCreate() override { Init(); }
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  Routine RunSequence(std::function<void()> completionCallback);
  Routine RunStep(SequencerStepCtrl* step);

  Routine sequence_;
};

}  // namespace Kestrel
