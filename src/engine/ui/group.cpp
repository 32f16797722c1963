/*
 * Times a node's departure in real time, from the moment OnDisable records until Leaving reports
 * nothing.
 */
#include "engine/ui/group.h"

#include "engine/core/time.h"

namespace Engine {

std::optional<float> Linger::Leaving() const {
  if (!leftAt_) return std::nullopt;
  // With seconds at 0.5, 0.2 seconds after leaving gives 0.4.
  const auto progress = static_cast<float>((Time::Get().real - *leftAt_) / seconds);
  return progress < 1 ? std::optional(std::max(progress, 0.f)) : std::nullopt;
}

void Linger::OnEnable() {
  shownInFrame_ = Time::Get().frame;
  leftAt_.reset();
}

void Linger::OnDisable() {
  if (Time::Get().frame > shownInFrame_) leftAt_ = Time::Get().real;
}

}  // namespace Engine
