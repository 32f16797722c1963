// Sequences of the UI kit by name, and two runners that play things one after another, a frame at a time.
//
//   auto& player = node.Add<VozazozodeSequencesWrapper>();   // Beside a VisualObject with the state "Open".
//   player.sequences.emplace_back().OneShot("Open");
//
//   GeneralAnimationSequencer steps;
//   steps.Add<VozazozodeSequenceAnimationElement>(player, "Open", true).Add<TimerAnimationSequenceElement>(Cheer,
//   0.5f); co_await steps.RunSequence(token);
#pragma once

#include "kit/ui/visual_components.h"
#include "prelude.h"

namespace Kestrel {

struct BasicVozazozodeSequenceKeys {
  static constexpr const char *Open = "Open", *Close = "Close";
};

// A sequence is named by the id of its first transition. Playing an unknown name is logged and gives null.
class VozazozodeSequencesWrapper : public Corvane::Ui::Container {
 public:
  using Sequence = Corvane::Ui::Sequence;

  std::deque<Sequence> sequences;

  Sequence* GetSequence(std::string_view id);
  Sequence* Play(std::string_view name, bool isAnimationSingleFrame = false, bool interrupt = true,
                 bool fireEvents = true);
  // Also shows the first frame, so the sequence counts as playing when this returns.
  Sequence* PlayInstantly(std::string_view name, bool isAnimationSingleFrame = false, bool interrupt = true,
                          bool fireEvents = true);
  Sequence* PlayOpenInstantly(bool isAnimationSingleFrame = false, bool interrupt = true, bool fireEvents = true) {
    return PlayInstantly(BasicVozazozodeSequenceKeys::Open, isAnimationSingleFrame, interrupt, fireEvents);
  }
  Sequence* PlayCloseInstantly(bool isAnimationSingleFrame = false, bool interrupt = true, bool fireEvents = true) {
    return PlayInstantly(BasicVozazozodeSequenceKeys::Close, isAnimationSingleFrame, interrupt, fireEvents);
  }
  void Skip(Sequence& sequence) { sequence.Skip(*visualObject); }
  void Tick(float deltaTime) override;
};

// Also over when there is no sequence, or it has been destroyed.
Wait WaitUntilFinished(Handle<Corvane::Ui::Sequence> sequence, CancellationToken token = {});

// Opens its players in turn.
class VozazozodeSequencer : public Component {
 public:
  std::vector<Handle<VozazozodeSequencesWrapper>> animationSteps;

  Task<> RunSequence(bool instant);
  // For good: later runs are skipped too.
  void Skip() { isSkipping_ = true; }

 private:
  bool isSkipping_ = false;
};

struct IAnimationSequenceElement {
  virtual ~IAnimationSequenceElement() = default;
  virtual bool IsPlaying() const = 0;
  virtual void Play() = 0;
};

class VozazozodeSequenceAnimationElement : public IAnimationSequenceElement {
 public:
  VozazozodeSequenceAnimationElement(Handle<VozazozodeSequencesWrapper> player, std::string animationType,
                                     bool waitForAnimation)
      : player_(player), animationType_(std::move(animationType)), waitForAnimation_(waitForAnimation) {}

  bool IsPlaying() const override { return waitForAnimation_ && sequence_ && sequence_->IsPlaying; }
  void Play() override;

 private:
  Handle<VozazozodeSequencesWrapper> player_;
  Handle<Corvane::Ui::Sequence> sequence_;
  std::string animationType_;
  bool waitForAnimation_;
};

// Runs its action, if it has one, and lasts for that much game time.
class TimerAnimationSequenceElement : public IAnimationSequenceElement {
 public:
  TimerAnimationSequenceElement(std::function<void()> onStart, float seconds)
      : onStart_(std::move(onStart)), seconds_(seconds) {}

  bool IsPlaying() const override { return Time::Get().now < endsAt_; }
  void Play() override;

 private:
  std::function<void()> onStart_;
  float seconds_;
  double endsAt_ = 0;
};

// Lasts until its animation ends, but no longer than that much game time.
class TaskAnimationSequenceElement : public IAnimationSequenceElement {
 public:
  TaskAnimationSequenceElement(std::function<Task<>()> animate, float seconds)
      : animate_(std::move(animate)), seconds_(seconds) {}

  bool IsPlaying() const override { return Time::Get().now < endsAt_ && !animation_.IsDone(); }
  void Play() override;

 private:
  std::function<Task<>()> animate_;
  Task<> animation_ = CompletedTask();
  float seconds_;
  double endsAt_ = 0;
};

// Runs its action and lasts until the event is raised. The event must outlive the call of Play.
class CallbackAnimationSequenceElement : public IAnimationSequenceElement {
 public:
  CallbackAnimationSequenceElement(std::function<void()> onStart, Event<>& finished)
      : onStart_(std::move(onStart)), finished_(finished) {}

  bool IsPlaying() const override { return listening_ != nullptr; }
  void Play() override;

 private:
  std::function<void()> onStart_;
  Event<>& finished_;
  std::unique_ptr<Object> listening_;
};

class GeneralAnimationSequencer {
 public:
  void AddStep(std::shared_ptr<IAnimationSequenceElement> step) { animationSteps_.push_back(std::move(step)); }
  template <class Element, class... Args>
  GeneralAnimationSequencer& Add(Args&&... args) {
    AddStep(std::make_shared<Element>(std::forward<Args>(args)...));
    return *this;
  }
  // The run keeps the steps, so the sequencer need not outlive it. No step is played after a cancellation.
  Task<> RunSequence(CancellationToken token = {}) const;

 private:
  std::vector<std::shared_ptr<IAnimationSequenceElement>> animationSteps_;
};

}  // namespace Kestrel
