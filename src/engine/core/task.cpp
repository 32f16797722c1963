/*
 * Drives coroutines from their first step to their outcome. Begin records the frame in a static
 * table and calls Resume, which runs the body to its next wait and then either leaves it
 * suspended, finishes it or stops it. Finish and Stop settle the status, which changes only once,
 * and deal with the waiters. A frame is in the table from Begin until it is destroyed, which lets
 * StopAll reach it.
 */
#include "engine/core/task.h"

#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/core/wait.h"

namespace Engine {
namespace {

// Every coroutine that has a frame, oldest first.
struct LiveCoroutines {
  ~LiveCoroutines() { Coroutine::StopAll(); }

  std::map<std::uint64_t, Coroutine*> bySerial;
  std::uint64_t lastSerial = 0;
};

// Rethrowing is how the type behind an exception_ptr is found out; a null one means success.
TaskStatus StatusAfter(const std::exception_ptr& error) {
  if (!error) return TaskStatus::Succeeded;
  try {
    std::rethrow_exception(error);
  } catch (const Cancelled&) {
    return TaskStatus::Cancelled;
  } catch (...) {
    return TaskStatus::Faulted;
  }
}

Task<> NotifyNextFrame(std::vector<std::function<void()>> waiters) {
  co_await NextFrame();
  for (const auto& waiter : waiters) Guarded(waiter);
}

}  // namespace

// A task's fault is reported only here, when its last holder lets go, since until then somebody
// may still read the result.
Coroutine::~Coroutine() {
  if (status == TaskStatus::Faulted && !observed_) ReportFault(thrown);
}

bool Coroutine::Finish(std::exception_ptr error) {
  if (status != TaskStatus::Pending) return false;
  // A waiter may drop the last outside reference to this object.
  const auto self = shared_from_this();
  status = StatusAfter(error);
  thrown = std::move(error);
  if (isRoutine && status == TaskStatus::Faulted && waiters_.empty()) {
    observed_ = true;
    ReportFault(std::exchange(thrown, nullptr));
  }
  // The status is already set, so a waiter added by one of these calls runs at once and does not
  // touch the list being walked.
  for (const auto& waiter : std::exchange(waiters_, {})) Guarded(waiter);
  return true;
}

void Coroutine::WhenFinished(std::function<void()> waiter) {
  if (status == TaskStatus::Pending)
    waiters_.push_back(std::move(waiter));
  else
    waiter();
}

void Coroutine::ThrowIfFailed() {
  if (status == TaskStatus::Pending) throw std::logic_error("The result of an unfinished task was read");
  observed_ = true;
  if (thrown) std::rethrow_exception(thrown);
}

// A body that never waits is finished and its frame destroyed before this returns, so the caller
// must not touch the frame afterwards.
void Coroutine::Begin(std::coroutine_handle<> frame) {
  auto& live = Static<LiveCoroutines>();
  frame_ = frame;
  serial_ = ++live.lastSerial;
  live.bySerial[serial_] = this;
  Resume();
}

void Coroutine::Resume() {
  if (!IsSuspended()) return;
  const auto self = shared_from_this();
  awaitedRoutine_.reset();
  // While this is set, IsSuspended is false, so a Stop from within the body only leaves a request,
  // which is honoured below.
  running_ = true;
  frame_.resume();
  running_ = false;

  if (frame_.done()) {
    // The frame goes first, so the body's locals are destroyed before any waiter runs, and
    // `keptAlive` outlasts them both.
    DestroyFrame();
    Finish(thrown);
    keptAlive.reset();
  } else if (stopRequested_ || (owner_ && !(*owner_ && (*owner_)->HostsRoutines()))) {
    Stop();
  }
}

void Coroutine::Stop() {
  stopRequested_ = true;
  if (!IsSuspended()) return;
  const auto self = shared_from_this();
  status = TaskStatus::Cancelled;
  // Awaiting a stopped task therefore throws Cancelled, while awaiting a stopped routine simply
  // returns.
  if (!isRoutine) thrown = std::make_exception_ptr(Cancelled());
  if (const auto awaited = awaitedRoutine_.lock(); awaited && isRoutine) awaited->Stop();
  DestroyFrame();
  keptAlive.reset();
  // Routines are stopped in the midst of tearing nodes down, which is no moment for their waiters to run.
  if (auto waiters = std::exchange(waiters_, {}); isRoutine && !waiters.empty()) NotifyNextFrame(std::move(waiters));
}

void Coroutine::StopWith(Object& owner) {
  owner_.emplace(owner);
  std::erase_if(owner.routines_, [](const auto& routine) { return routine.expired(); });
  owner.routines_.push_back(weak_from_this());
}

void Coroutine::AwaitFrom(Coroutine& waiter) {
  if (isRoutine) waiter.awaitedRoutine_ = weak_from_this();
  // The weak pointer lets a waiter that is gone be skipped instead of being kept alive by what it
  // awaits.
  waiters_.push_back([weak = waiter.weak_from_this()] {
    if (const auto coroutine = weak.lock()) coroutine->Resume();
  });
}

// Stopping may begin further coroutines, so the loop runs until the table is empty. Each entry is
// taken out before its Stop, which guarantees progress.
void Coroutine::StopAll() {
  auto& live = Static<LiveCoroutines>().bySerial;
  while (!live.empty()) live.extract(live.begin()).mapped()->Stop();
}

void Coroutine::DestroyFrame() {
  Static<LiveCoroutines>().bySerial.erase(serial_);
  // The handle is cleared before the destruction, so a destructor in the frame that calls Stop or
  // Resume finds nothing to act on.
  std::exchange(frame_, nullptr).destroy();
}

Task<> CompletedTask() { co_return; }

void Routine::Stop() const {
  if (coroutine_) coroutine_->Stop();
}

void Routine::await_resume() const {
  if (coroutine_) coroutine_->ThrowIfFailed();
}

void CancellationToken::ThrowIfCancelled() const {
  if (IsCancelled()) throw Cancelled();
}

void CancellationToken::WhenCancelled(std::function<void()> callback) const {
  if (signal_) signal_.WhenDone(std::move(callback));
}

CancellationToken CancellationSource::Token() const {
  CancellationToken token;
  token.signal_ = signal_.GetTask();
  return token;
}

}  // namespace Engine
