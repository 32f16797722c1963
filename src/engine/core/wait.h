// What a task or routine can wait for besides another one. Waits are checked once a frame, after the components'
// updates, in the order in which they began, and (but for EndOfFrame) never in the frame in which they began. A wait
// whose token is cancelled throws Cancelled at its next check.
#pragma once

#include "engine/core/task.h"

namespace Engine {

enum class WaitPhase { FixedStep, Update, EndOfFrame };

class [[nodiscard]] Wait {
 public:
  Wait(WaitPhase phase, std::function<bool()> isOver, CancellationToken token = {});

  bool await_ready() const { return !isOver_; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> waiter) {
    Enqueue(waiter.promise().coroutine);
  }
  void await_resume() const;

  // For the frame loop: resumes the coroutines whose waits of this phase are over.
  static void ResumeDue(WaitPhase phase);

 private:
  void Enqueue(std::shared_ptr<Coroutine> waiter);
  bool Check();

  WaitPhase phase_;
  std::function<bool()> isOver_;
  CancellationToken token_;
  std::exception_ptr error_;
};

Wait NextFrame(CancellationToken token = {});
// No wait at all for a count of 0 or less.
Wait Frames(int count, CancellationToken token = {});
Wait EndOfFrame(CancellationToken token = {});
// Game time, and at least until the next frame.
Wait Seconds(double seconds, CancellationToken token = {});
// Ignores the time scale.
Wait RealSeconds(double seconds, CancellationToken token = {});
// No wait at all when the condition already holds.
Wait Until(std::function<bool()> condition, CancellationToken token = {});
Wait While(std::function<bool()> condition, CancellationToken token = {});

// A wait as a task, for WhenAny and the like.
Task<> AsTask(Wait wait);

// Whether the task finished, in any way, within that much real time. It runs on either way.
template <class T>
Task<bool> FinishesWithin(Task<T> task, double seconds) {
  if (task.IsDone()) co_return true;
  CancellationSource timer;
  const int first = co_await WhenAny(task, AsTask(RealSeconds(seconds, timer.Token())));
  timer.Cancel();
  co_return first == 0;
}

// Calls back after that much game time, unless the owner has gone or the routine is stopped.
Routine After(const Object& owner, double seconds, std::function<void()> callback);

}  // namespace Engine
