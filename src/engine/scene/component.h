// A component is behaviour on a node, driven by the hooks below. Its fields are set by whoever builds the node; the
// hooks begin once the scene, or the Instantiate call, that builds it is complete and the node is active.
#pragma once

#include "engine/core/event.h"
#include "engine/core/task.h"

namespace Engine {

class Container;
class Node;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component&) = delete;

  // Throws once the component is destroyed. Not available in the constructor.
  Node& GetNode() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Between OnEnable and OnDisable.
  bool IsActiveAndEnabled() const { return enabledPeriod_ != nullptr; }
  // Removes this component, not its node, at the end of the frame.
  void Destroy();

  // Subscribes until the component is next disabled. Call it from OnEnable; nothing need be undone in OnDisable.
  template <class Self, class... Args, class Listener>
  SubscriptionId Listen(Self* self, Event<Args...>& event, Listener listener) {
    return enabledPeriod_ ? event.SubscribeDuring(*enabledPeriod_, *self, std::move(listener)) : SubscriptionId::None;
  }

 protected:
  // Components built together are created, and all are started and updated, in ascending order of this value.
  virtual int ExecutionOrder() const { return 0; }

  // Just before OnCreate, with the container of the scene's scope or else the app's. Not called when there is none.
  virtual void Inject(Container&) {}
  // Once, when the node is first active, even if the component is disabled.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  // Once, before the first update, when everything built with it has been created.
  virtual void OnStart() {}
  // A component leaves each of these three lists by not overriding it, so an override must not call this base.
  virtual void FixedUpdate() { idle_ |= kFixed; }
  virtual void Update() { idle_ |= kUpdate; }
  virtual void LateUpdate() { idle_ |= kLate; }
  virtual void OnDisable() {}
  // Only after OnCreate.
  virtual void OnDestroy() {}

  virtual void OnPause(bool /*paused*/) {}
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnQuit() {}

 private:
  friend class Node;
  friend class Lifecycle;
  enum Tick { kFixed = 1, kUpdate = 2, kLate = 4 };

  bool HostsRoutines() const final;

  Node* node_ = nullptr;
  std::unique_ptr<Object> enabledPeriod_;
  int idle_ = 0;
  bool enabled_ = true, created_ = false, started_ = false, building_ = false, dying_ = false;
};

}  // namespace Engine
