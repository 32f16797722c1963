// The inside of a tween, for the files of this folder. TweenState keeps the clock (delay, loops, ease, callbacks); a
// derived class says what a moment within one loop looks like.
#pragma once

#include "engine/anim/tween.h"

namespace Engine {

class TweenState {
 public:
  enum class Moment { Start, Update, StepComplete, Complete, Kill };
  struct Listener {
    Moment moment;
    Liveness owner;
    Tween::Callback call;
  };

  TweenState(const Object& target, float duration);
  virtual ~TweenState() = default;

  // Hands a new tween to the frame loop.
  static Tween Run(std::shared_ptr<TweenState> state);

  bool IsAlive() const { return !killed && target; }
  // With the delay and all loops; infinite for an endless tween.
  double Span() const;
  // Shows that moment of the span, raising what is passed on the way forward.
  void Seek(double time);
  void Rewind();
  void Kill();
  // Drops what might keep this state alive, without telling anybody.
  void Release();
  // Turns the speed of a speed-based tween into its duration.
  void ResolveSpeed();
  Task<bool> Ending();

  virtual void SetStart(Vec4) {}

  Liveness target;
  double duration, delay = 0, elapsed = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool unscaled = false, speedBased = false, relative = false, snapping = false;
  bool paused = false, nested = false, started = false, complete = false, killed = false;
  std::vector<std::shared_ptr<const Listener>> listeners;

 protected:
  // Reads the start value: when the tween first starts, and earlier too if its distance is needed.
  virtual void Capture() {}
  virtual float Distance() const { return 0; }
  // `time` runs from 0 to the duration, and back in a yoyo.
  virtual void Show(double /*time*/) {}
  virtual void ShowStart() { Show(0); }
  virtual void KillParts() {}
  // Eased, and exactly 0 and 1 at the ends.
  float Progress(double time) const;

  // Grows when the tween is rewound, moved or killed, so that a step can tell that a callback has overtaken it.
  int revision_ = 0;

 private:
  void CaptureOnce();
  void ShowInLoop(double time);
  void Raise(Moment moment);
  void EndWaits();

  std::optional<CompletionSource<bool>> ending_;
  int loop_ = 0;
  bool captured_ = false;
};

}  // namespace Engine
