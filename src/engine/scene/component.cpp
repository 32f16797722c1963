/*
 * Guards access to a component's node and passes changes of its switches to Lifecycle, which runs
 * the hooks.
 */
#include "engine/scene/component.h"

#include "engine/scene/lifecycle.h"

namespace Engine {

Node& Component::GetNode() const {
  if (!node_) ThrowStaleHandle(typeid(*this));
  return *node_;
}

void Component::SetEnabled(bool enabled) {
  // Without a node, the switch is only recorded.
  if (std::exchange(enabled_, enabled) == enabled || !node_) return;
  Lifecycle& lifecycle = Lifecycle::Get();
  ++lifecycle.treeVersion;
  lifecycle.Refresh(*this);
}

void Component::Destroy() {
  // Queued once, however often it is called.
  if (!std::exchange(dying_, true)) Lifecycle::Get().doomedComponents.emplace_back(this);
}

bool Component::HostsRoutines() const { return node_ && node_->IsActive(); }

}  // namespace Engine
