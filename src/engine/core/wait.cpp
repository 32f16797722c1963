/*
 * Parks coroutines until their conditions hold. Awaiting a Wait puts the coroutine in the queue of
 * its phase, and ResumeDue, called for that phase, checks the entries and resumes those that are
 * over. Cancellation and errors from a condition are thrown inside the coroutine, by await_resume.
 * The functions at the end only build Waits with different conditions.
 */
#include "engine/core/wait.h"

#include "engine/core/time.h"

namespace Engine {
namespace {

struct Waiting {
  std::shared_ptr<Coroutine> coroutine;
  // Valid only as long as that frame exists, so the coroutine must be found suspended before this
  // is followed.
  Wait* wait;  // In the coroutine's frame.
  std::int64_t sinceFrame;
};
using Queues = std::array<std::vector<Waiting>, 3>;

// The phase's numeric value is the index, so the array needs as many queues as WaitPhase has
// values.
std::vector<Waiting>& QueueOf(WaitPhase phase) { return Static<Queues>()[static_cast<int>(phase)]; }

bool Always() { return true; }

Wait UntilTime(double Time::* clock, double seconds, CancellationToken token) {
  // Keeps the rounding in a sum of frame times from costing one more frame.
  constexpr double kSlack = 1e-6;
  return {WaitPhase::Update, [clock, end = Time::Get().*clock + seconds - kSlack] { return Time::Get().*clock >= end; },
          std::move(token)};
}

}  // namespace

Wait::Wait(WaitPhase phase, std::function<bool()> isOver, CancellationToken token)
    : phase_(phase), isOver_(std::move(isOver)), token_(std::move(token)) {}

void Wait::await_resume() const {
  // This runs even when there was nothing to wait for, so a cancelled token throws there too.
  // Cancellation takes precedence over an error.
  token_.ThrowIfCancelled();
  if (error_) std::rethrow_exception(error_);
}

void Wait::Enqueue(std::shared_ptr<Coroutine> waiter) {
  QueueOf(phase_).push_back({std::move(waiter), this, Time::Get().frame});
}

bool Wait::Check() {
  try {
    return token_.IsCancelled() || isOver_();
  } catch (...) {
    // The error is kept for await_resume and the wait counts as over; otherwise it would escape
    // into the caller of ResumeDue.
    error_ = std::current_exception();
    return true;
  }
}

void Wait::ResumeDue(WaitPhase phase) {
  std::vector<Waiting>& queue = QueueOf(phase);
  const std::int64_t frame = Time::Get().frame;
  // By index and up to the present end, since a resumed coroutine appends its next wait.
  for (std::size_t i = 0, count = queue.size(); i < count; ++i) {
    // An emptied pointer marks an entry for removal after the loop. It is emptied before Resume,
    // because the resumed coroutine may append to the queue and move its entries.
    if (!queue[i].coroutine->IsSuspended())
      queue[i].coroutine.reset();
    else if ((phase != WaitPhase::Update || queue[i].sinceFrame != frame) && queue[i].wait->Check())
      std::exchange(queue[i].coroutine, nullptr)->Resume();
  }
  std::erase_if(queue, [](const Waiting& waiting) { return !waiting.coroutine; });
}

Wait NextFrame(CancellationToken token) { return {WaitPhase::Update, Always, std::move(token)}; }

Wait Frames(int count, CancellationToken token) {
  if (count <= 0) return {WaitPhase::Update, nullptr, std::move(token)};
  // Each check counts down once, so Frames(3) is over at the third check.
  return {WaitPhase::Update, [count]() mutable { return --count == 0; }, std::move(token)};
}

Wait EndOfFrame(CancellationToken token) { return {WaitPhase::EndOfFrame, Always, std::move(token)}; }

Wait Seconds(double seconds, CancellationToken token) { return UntilTime(&Time::now, seconds, std::move(token)); }

Wait RealSeconds(double seconds, CancellationToken token) { return UntilTime(&Time::real, seconds, std::move(token)); }

Wait Until(std::function<bool()> condition, CancellationToken token) {
  // A null condition is what makes await_ready answer true.
  if (condition()) condition = nullptr;
  return {WaitPhase::Update, std::move(condition), std::move(token)};
}

Wait While(std::function<bool()> condition, CancellationToken token) {
  return Until([condition = std::move(condition)] { return !condition(); }, std::move(token));
}

Task<> AsTask(Wait wait) { co_await wait; }

// The unnamed parameter is not unused: the routine's promise receives it and ties the routine to
// that object.
Routine After(const Object&, double seconds, std::function<void()> callback) {
  co_await Seconds(seconds);
  callback();
}

}  // namespace Engine
