// Coroutines start at once and run to their first real wait.
//
// A Routine is tied to the Object whose member function it is, or which it takes as its first parameter, and stops with
// it (a component's also stops when its node is deactivated). A Task runs on whatever happens to its object, keeps that
// object's memory alive if a shared_ptr holds it, may have many waiters, and reports an exception that nobody awaits.
//
// Both take their parameters by value. A lambda with captures must never be a coroutine: the captures die first.
#pragma once

#include "engine/core/object.h"

namespace Engine {

// Ends a task as cancelled. It is never reported as a fault.
struct Cancelled : std::runtime_error {
  Cancelled() : runtime_error("The operation was cancelled") {}
};

enum class TaskStatus { Pending, Succeeded, Faulted, Cancelled };

// What the holders of one task or routine share: its outcome, its waiters and, unless it is completed by hand, its
// frame.
class Coroutine : public std::enable_shared_from_this<Coroutine> {
 public:
  virtual ~Coroutine();

  // Only the first outcome counts. Waiters resume in order, before this returns.
  bool Finish(std::exception_ptr error);
  void WhenFinished(std::function<void()> waiter);
  void ThrowIfFailed();

  void Begin(std::coroutine_handle<> frame);
  void Resume();
  // Destroys the frame: now, or at its next wait if it is the one running.
  void Stop();
  void StopWith(Object& owner);
  // Makes `waiter` resume when this finishes.
  void AwaitFrom(Coroutine& waiter);
  bool IsSuspended() const { return frame_ && !running_; }
  static void StopAll();

  TaskStatus status = TaskStatus::Pending;
  bool isRoutine = false;
  std::exception_ptr thrown;
  std::shared_ptr<const Object> keptAlive;

 private:
  void DestroyFrame();

  std::coroutine_handle<> frame_;
  std::vector<std::function<void()>> waiters_;
  std::weak_ptr<Coroutine> awaitedRoutine_;
  std::optional<Handle<Object>> owner_;
  std::uint64_t serial_ = 0;
  bool running_ = false, stopRequested_ = false, observed_ = false;
};

namespace Detail {

template <class T>
struct Outcome : Coroutine {
  std::optional<T> value;
};
template <>
struct Outcome<void> : Coroutine {};

struct PromiseBase {
  struct Start : std::suspend_always {
    Coroutine& coroutine;
    void await_suspend(std::coroutine_handle<> frame) { coroutine.Begin(frame); }
  };
  Start initial_suspend() { return {{}, *coroutine}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void unhandled_exception() { coroutine->thrown = std::current_exception(); }

  std::shared_ptr<Coroutine> coroutine;
};

template <class T>
struct Promise : PromiseBase {
  void return_value(T value) { static_cast<Outcome<T>&>(*coroutine).value = std::move(value); }
};
template <>
struct Promise<void> : PromiseBase {
  void return_void() {}
};

template <class T>
concept OwnsItsValue = !std::is_reference_v<T> && !std::is_same_v<T, std::string_view>;

}  // namespace Detail

template <class T = void>
class Task {
 public:
  struct promise_type : Detail::Promise<T> {
    promise_type() { this->coroutine = std::make_shared<Detail::Outcome<T>>(); }
    template <std::derived_from<Object> Self>
    promise_type(Self& self, auto&...) : promise_type() {
      this->coroutine->keptAlive = self.weak_from_this().lock();
    }
    Task get_return_object() { return Task(std::static_pointer_cast<Detail::Outcome<T>>(this->coroutine)); }
  };

  // No task at all: it tests false, and only that may be asked of it.
  Task() = default;
  explicit Task(std::shared_ptr<Detail::Outcome<T>> outcome) : outcome_(std::move(outcome)) {}
  explicit operator bool() const { return outcome_ != nullptr; }

  TaskStatus Status() const { return outcome_->status; }
  bool IsDone() const { return Status() != TaskStatus::Pending; }
  // The value of a finished task; throws what the task threw.
  T Result() const {
    outcome_->ThrowIfFailed();
    if constexpr (!std::is_void_v<T>) return *outcome_->value;
  }
  // Calls back when the task has finished in any way: at once, if it has.
  void WhenDone(std::function<void()> callback) const { outcome_->WhenFinished(std::move(callback)); }

  bool await_ready() const { return IsDone(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> waiter) const {
    outcome_->AwaitFrom(*waiter.promise().coroutine);
  }
  T await_resume() const { return Result(); }

 private:
  std::shared_ptr<Detail::Outcome<T>> outcome_;
};

// Completes a task by hand. Copies share the task; a second completion is ignored and answers false.
template <class T = void>
class CompletionSource {
 public:
  Task<T> GetTask() const { return Task<T>(outcome_); }
  TaskStatus Status() const { return outcome_->status; }

  bool SetResult() const
    requires std::is_void_v<T>
  {
    return outcome_->Finish(nullptr);
  }
  template <class U = T>
  bool SetResult(U&& value) const {
    if (Status() != TaskStatus::Pending) return false;
    outcome_->value.emplace(std::forward<U>(value));
    return outcome_->Finish(nullptr);
  }
  bool SetException(std::exception_ptr error) const { return outcome_->Finish(std::move(error)); }
  bool Cancel() const { return SetException(std::make_exception_ptr(Cancelled())); }

 private:
  std::shared_ptr<Detail::Outcome<T>> outcome_ = std::make_shared<Detail::Outcome<T>>();
};

Task<> CompletedTask();
template <class T>
Task<T> CompletedTask(T value) {
  co_return std::move(value);
}

// Awaiting a routine waits until it ends or is stopped, and stopping the waiting routine stops that one too. An
// exception that leaves a routine is reported as a fault, unless it is being awaited.
class Routine {
 public:
  struct promise_type : Detail::Promise<void> {
    promise_type() {
      coroutine = std::make_shared<Coroutine>();
      coroutine->isRoutine = true;
    }
    template <std::derived_from<Object> Owner>
    promise_type(Owner& owner, auto&...) : promise_type() {
      coroutine->StopWith(const_cast<std::remove_const_t<Owner>&>(owner));
    }
    Routine get_return_object() { return Routine(coroutine); }
  };

  Routine() = default;

  bool IsRunning() const { return coroutine_ && coroutine_->status == TaskStatus::Pending; }
  void Stop() const;

  bool await_ready() const { return !IsRunning(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> waiter) const {
    coroutine_->AwaitFrom(*waiter.promise().coroutine);
  }
  void await_resume() const;

 private:
  explicit Routine(std::shared_ptr<Coroutine> coroutine) : coroutine_(std::move(coroutine)) {}
  std::shared_ptr<Coroutine> coroutine_;
};

// The index of the first task to finish, in any way. The others run on.
template <class... Ts>
Task<int> WhenAny(const Task<Ts>&... tasks) {
  CompletionSource<int> first;
  int count = 0;
  (tasks.WhenDone([first, index = count++] { first.SetResult(index); }), ...);
  return first.GetTask();
}

// Finishes when all have; then throws what the first failed one threw.
template <class T>
Task<> WhenAll(std::vector<Task<T>> tasks) {
  for (const Task<T>& task : tasks) co_await WhenAny(task);
  for (const Task<T>& task : tasks) task.Result();
}

// Copies share one flag. A default token is never cancelled.
class CancellationToken {
 public:
  bool IsCancelled() const { return signal_ && signal_.IsDone(); }
  void ThrowIfCancelled() const;
  void WhenCancelled(std::function<void()> callback) const;

 private:
  friend class CancellationSource;
  Task<> signal_;
};

class CancellationSource {
 public:
  CancellationToken Token() const;
  void Cancel() const { signal_.SetResult(); }
  bool IsCancelled() const { return signal_.Status() != TaskStatus::Pending; }

 private:
  CompletionSource<> signal_;
};

// The task's result, or Cancelled as soon as the token is. The task itself runs on.
template <class T>
Task<T> WithCancellation(Task<T> task, CancellationToken token) {
  CompletionSource<> cancelled;
  token.WhenCancelled([cancelled] { cancelled.SetResult(); });
  if (co_await WhenAny(cancelled.GetTask(), task) == 0) throw Cancelled();
  co_return task.Result();
}

}  // namespace Engine

// The first parameter is the object itself, or the owner; a reference among the others would dangle after a wait.
template <class T, class First, class... Rest>
struct std::coroutine_traits<Engine::Task<T>, First, Rest...> {
  static_assert((Engine::Detail::OwnsItsValue<Rest> && ...), "A coroutine takes its parameters by value");
  using promise_type = Engine::Task<T>::promise_type;
};
template <class First, class... Rest>
struct std::coroutine_traits<Engine::Routine, First, Rest...> {
  static_assert((Engine::Detail::OwnsItsValue<Rest> && ...), "A coroutine takes its parameters by value");
  using promise_type = Engine::Routine::promise_type;
};
