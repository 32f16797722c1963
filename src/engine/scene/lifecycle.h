// The engine's own bookkeeping of when each component hook runs. A hook may do anything to the tree, so every step
// works on a snapshot and looks at a component's state afresh before calling it.
#pragma once

#include "engine/core/static_state.h"
#include "engine/scene/node.h"

namespace Engine {

class Lifecycle : public StaticState<Lifecycle> {
 public:
  // Holds back the hooks of the components that `build` adds until it, and any build around it, has returned.
  void Build(const std::function<void()>& build);
  void Added(const std::shared_ptr<Component>& component);
  // Runs the hooks that bring a component, or a subtree, in line with its switches.
  void Refresh(Component& component);
  void Refresh(Node& node);

  void StartNewComponents();
  void FixedUpdate() { Tick(Component::kFixed, &Component::FixedUpdate); }
  void Update() { Tick(Component::kUpdate, &Component::Update); }
  void LateUpdate() { Tick(Component::kLate, &Component::LateUpdate); }
  void TellPause(bool paused);
  void TellFocus(bool focused);
  void TellQuit();

  void DestroyDoomed();
  void DestroyNow(Node& node);

  std::vector<Handle<Node>> doomedNodes;
  std::vector<Handle<Component>> doomedComponents;
  std::uint64_t treeVersion = 0;

 private:
  using Components = std::vector<std::shared_ptr<Component>>;

  static void SortByOrder(Components& components);
  static void Collect(const Node& node, Components& components);
  static void PropagateActivity(Node& node, Components& affected);
  static void Bury(Component& component);
  static void Bury(Node& node);

  void RefreshAll(Components components);
  void Tick(Component::Tick kind, void (Component::*hook)());
  void Tell(const std::function<void(Component&)>& hook);
  void DestroyNow(Component& component);

  int buildDepth_ = 0;
  Components built_, unstarted_, ticking_;
};

}  // namespace Engine
