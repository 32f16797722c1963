// A player of the UI kit's sequences by name, and two runners that play steps one after another.
// The shell offers all of these to screens; this game's screens use only some of them.
#pragma once

#include "kit/ui/visual_components.h"
#include "prelude.h"

namespace Kestrel {

struct BasicVozazozodeSequenceKeys {
  static constexpr const char *Open = "Open", *Close = "Close";
};

// A sequence's name is the state that its first transition goes to. Its owner, or a VisualObjectUpdater, initialises
// and ticks the player.
class VozazozodeSequencesWrapper : public Corvane::Ui::Container {
 public:
  using Sequence = Corvane::Ui::Sequence;

  std::deque<Sequence> sequences;

  // These give null, and all but the first log an error, for a name that no sequence has.
  Sequence* GetSequence(std::string_view id);
  Sequence* Play(std::string_view name, bool isAnimationSingleFrame = false, bool interrupt = true,
                 bool fireEvents = true);
  // The sequence counts as playing, and its first frame shows, before this returns.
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

// A sequence that is missing, or has gone with its scene, counts as finished.
Wait WaitUntilFinished(Handle<Corvane::Ui::Sequence> sequence, CancellationToken cancellation = {});

// Opens its players one after another.
class VozazozodeSequencer : public Component {
 public:
  std::vector<Handle<VozazozodeSequencesWrapper>> animationSteps;

  Task<> RunSequence(bool instant = false);
  // For this run and all later ones.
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
  VozazozodeSequenceAnimationElement(VozazozodeSequencesWrapper& player, std::string animationType,
                                     bool waitForAnimation)
      : player_(player), animationType_(std::move(animationType)), waitForAnimation_(waitForAnimation) {}

  bool IsPlaying() const override { return waitForAnimation_ && player_ && sequence_ && sequence_->IsPlaying; }
  void Play() override { sequence_ = player_ ? player_->PlayInstantly(animationType_) : nullptr; }

 private:
  Handle<VozazozodeSequencesWrapper> player_;
  std::string animationType_;
  bool waitForAnimation_;
  Handle<Corvane::Ui::Sequence> sequence_;
};

// Plays for that much game time.
class TimerAnimationSequenceElement : public IAnimationSequenceElement {
 public:
  TimerAnimationSequenceElement(std::function<void()> startAction, float seconds)
      : startAction_(std::move(startAction)), seconds_(seconds) {}

  bool IsPlaying() const override { return timer_ && !timer_.IsDone(); }
  void Play() override;

 private:
  std::function<void()> startAction_;
  float seconds_;
  Task<> timer_;
};

// Plays until the animation ends in any way, or its time is up. The animation itself goes on.
class TaskAnimationSequenceElement : public IAnimationSequenceElement {
 public:
  TaskAnimationSequenceElement(std::function<Task<>()> animation, float seconds)
      : animation_(std::move(animation)), seconds_(seconds) {}

  bool IsPlaying() const override { return first_ && !first_.IsDone(); }
  void Play() override { first_ = WhenAny(animation_(), AsTask(Seconds(seconds_))); }

 private:
  std::function<Task<>()> animation_;
  float seconds_;
  Task<int> first_;
};

// Plays until the event is raised. The event must outlive Play.
class CallbackAnimationSequenceElement : public Object, public IAnimationSequenceElement {
 public:
  CallbackAnimationSequenceElement(std::function<void()> startAction, Event<>& finished)
      : startAction_(std::move(startAction)), finished_(finished) {}

  bool IsPlaying() const override { return playing_ != nullptr; }
  void Play() override;

 private:
  std::function<void()> startAction_;
  Event<>& finished_;
  std::unique_ptr<Object> playing_;
};

class GeneralAnimationSequencer {
 public:
  template <std::derived_from<IAnimationSequenceElement> Element, class... Args>
  GeneralAnimationSequencer& AddStep(Args&&... args) {
    animationSteps_.push_back(std::make_shared<Element>(std::forward<Args>(args)...));
    return *this;
  }
  // The run holds its steps, and plays no further one once the owner has gone.
  Task<> RunSequence(const Object& owner) const { return Run(owner.GetLiveness(), animationSteps_); }

 private:
  using Steps = std::vector<std::shared_ptr<IAnimationSequenceElement>>;
  static Task<> Run(Liveness owner, Steps steps);

  Steps animationSteps_;
};

}  // namespace Kestrel
