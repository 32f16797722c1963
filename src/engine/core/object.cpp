/*
 * Ends an object's life in one order: its shared flag turns false first, then its routines stop,
 * so handles already read as dead by then.
 */
#include "engine/core/object.h"

#include <cxxabi.h>

#include "engine/core/task.h"

namespace Engine {

Object::~Object() { EndLife(); }

const Liveness& Object::GetLiveness() const {
  // Made on first request from alive_, so a handle taken after EndLife() is dead from the start.
  if (!liveness_.flag_) liveness_.flag_ = std::make_shared<bool>(alive_);
  return liveness_;
}

void Object::StopRoutines() {
  for (const auto& weak : std::exchange(routines_, {}))
    if (const auto routine = weak.lock()) routine->Stop();
}

void Object::EndLife() {
  alive_ = false;
  if (liveness_.flag_) *liveness_.flag_ = false;
  StopRoutines();
}

std::string TypeName(const std::type_info& type) {
  // The demangled name is allocated with malloc, hence std::free.
  const std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
  return readable ? readable.get() : type.name();
}

void ThrowStaleHandle(const std::type_info& type) {
  throw StaleHandle(TypeName(type) + " was used, but it is empty or destroyed");
}

}  // namespace Engine
