// Whatever can be referred to later, or can own subscriptions and routines, is an Object. The one rule: a stored
// reference to an Object is a Handle, never a pointer, so that a stale one is noticed instead of followed.
#pragma once

#include "engine/core/std.h"

namespace Engine {

class Coroutine;

// Tells whether some Object is still alive, without keeping it so.
class Liveness {
 public:
  explicit operator bool() const { return flag_ && *flag_; }
  bool operator==(const Liveness&) const = default;

 private:
  friend class Object;
  std::shared_ptr<bool> flag_;
};

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  // A copy is another object: it takes over no handles, subscriptions or routines.
  Object(const Object&) : enable_shared_from_this() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  bool IsAlive() const { return alive_; }
  const Liveness& GetLiveness() const;
  void StopRoutines();

 protected:
  // Ends handles, subscriptions and routines ahead of the destructor; a running task may hold the memory for longer.
  void EndLife();
  // While this is false, a routine started on the object stops at its first wait.
  virtual bool HostsRoutines() const { return alive_; }

 private:
  friend class Coroutine;
  mutable Liveness liveness_;
  std::vector<std::weak_ptr<Coroutine>> routines_;
  bool alive_ = true;
};

struct StaleHandle : std::logic_error {
  using logic_error::logic_error;
};

std::string TypeName(const std::type_info& type);
[[noreturn]] void ThrowStaleHandle(const std::type_info& type);

// A weak reference: false when empty or once its target is destroyed, and throws if used then. T may be incomplete
// where the handle is declared, and may be an interface that an Object implements.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  Handle(U* target) : target_(target) {
    if (target) liveness_ = dynamic_cast<const Object&>(*target).GetLiveness();
  }
  template <class U>
    requires std::convertible_to<U*, T*>
  Handle(U& target) : Handle(&target) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  Handle(const Handle<U>& other) : Handle(other.Get()) {}

  explicit operator bool() const { return static_cast<bool>(liveness_); }
  // Null when there is no live target.
  T* Get() const { return liveness_ ? target_ : nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    if (!liveness_) ThrowStaleHandle(typeid(Handle));
    return *target_;
  }

  bool operator==(const Handle& other) const { return Get() == other.Get(); }

 private:
  T* target_ = nullptr;
  Liveness liveness_;
};

template <class T>
Handle(T&) -> Handle<T>;
template <class T>
Handle(T*) -> Handle<T>;

}  // namespace Engine
