/*
 * Decides when component hooks run, by comparing what a component's switches ask for with what it
 * has already been told. Refresh closes that gap for one component or a subtree, and a newly
 * enabled component waits in unstarted_ until StartNewComponents moves it to ticking_, which the
 * per-frame hooks go through. Destruction is queued in the doomed lists and carried out by
 * DestroyDoomed, which runs the last hooks before Bury cuts the links between objects.
 */
#include "engine/scene/lifecycle.h"

#include "engine/di/lifetime_scope.h"
#include "engine/scene/scenes.h"

namespace Engine {
namespace {

std::shared_ptr<Component> Share(Component& component) {
  return std::static_pointer_cast<Component>(component.shared_from_this());
}

}  // namespace

// Only the outermost build releases the held components. An exception is kept until that is done,
// so that what was added before the throw still gets its hooks rather than staying held back, and
// is then rethrown.
void Lifecycle::Build(const std::function<void()>& build) {
  std::exception_ptr error;
  ++buildDepth_;
  try {
    build();
  } catch (...) {
    error = std::current_exception();
  }
  if (--buildDepth_ == 0) {
    // Cleared for the whole batch before the first hook runs, since Refresh ignores a component
    // that is still building, and a hook may switch another one of the batch.
    for (const auto& component : built_) component->building_ = false;
    RefreshAll(std::exchange(built_, {}));
  }
  if (error) std::rethrow_exception(error);
}

void Lifecycle::Added(const std::shared_ptr<Component>& component) {
  ++treeVersion;
  component->building_ = buildDepth_ > 0;
  if (component->building_)
    built_.push_back(component);
  else
    Refresh(*component);
}

void Lifecycle::Refresh(Component& component) {
  if (!component.IsAlive() || component.building_) return;
  // Marked before the hooks run, so that a Refresh caused from inside them does not create the
  // component twice.
  if (!component.created_ && component.node_->IsActive()) {
    component.created_ = true;
    if (Container* container = LifetimeScope::Serving(component.node_->GetScene()))
      Guarded([&] { component.Inject(*container); });
    Guarded([&] { component.OnCreate(); });
  }

  // Worked out only now, because OnCreate may have changed either switch.
  const bool shouldRun = component.enabled_ && component.node_->IsActive();
  if (shouldRun == component.IsActiveAndEnabled()) return;
  if (shouldRun) {
    // The period exists before OnEnable, so that Listen works there, and ends before OnDisable,
    // where IsActiveAndEnabled is already false.
    component.enabledPeriod_ = std::make_unique<Object>();
    // Switching off and on again before the start queues it twice; StartNewComponents starts it
    // once.
    if (!component.started_) unstarted_.push_back(Share(component));
    Guarded([&] { component.OnEnable(); });
  } else {
    component.enabledPeriod_.reset();
    Guarded([&] { component.OnDisable(); });
  }
}

void Lifecycle::Refresh(Node& node) {
  ++treeVersion;
  Components affected;
  PropagateActivity(node, affected);
  if (!node.IsActive())
    for (const auto& component : affected) component->StopRoutines();
  RefreshAll(std::move(affected));
}

void Lifecycle::RefreshAll(Components components) {
  SortByOrder(components);
  for (const auto& component : components) Refresh(*component);
}

void Lifecycle::PropagateActivity(Node& node, Components& affected) {
  const bool active = node.active_ && (!node.parent_ || node.parent_->activeInTree_);
  // Where a node's effective state does not change, neither does that of anything below it, so the
  // walk stops there.
  if (std::exchange(node.activeInTree_, active) == active) return;
  if (!active) node.StopRoutines();
  affected.insert(affected.end(), node.components_.begin(), node.components_.end());
  for (const auto& child : node.children_) PropagateActivity(*child, affected);
}

void Lifecycle::SortByOrder(Components& components) {
  std::stable_sort(components.begin(), components.end(),
                   [](const auto& a, const auto& b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
}

void Lifecycle::Collect(const Node& node, Components& components) {
  components.insert(components.end(), node.components_.begin(), node.components_.end());
  for (const auto& child : node.children_) Collect(*child, components);
}

void Lifecycle::StartNewComponents() {
  // OnStart may enable further components, which land in a fresh unstarted_ and are started in the
  // next round.
  while (!unstarted_.empty()) {
    Components batch = std::exchange(unstarted_, {});
    SortByOrder(batch);
    for (const auto& component : batch) {
      // One that is disabled by now is skipped without being marked as started; enabling it queues
      // it again.
      if (!component->IsActiveAndEnabled() || std::exchange(component->started_, true)) continue;
      // Keeps ticking_ sorted, with equals in order of starting: a component of order 0 joining
      // orders 0, 0, 5 goes in at index 2.
      const auto place = std::upper_bound(ticking_.begin(), ticking_.end(), component->ExecutionOrder(),
                                          [](int order, const auto& other) { return order < other->ExecutionOrder(); });
      ticking_.insert(place, component);
      Guarded([&] { component->OnStart(); });
    }
  }
}

void Lifecycle::Tick(Component::Tick kind, void (Component::*hook)()) {
  StartNewComponents();
  // Walks the live list, so no hook may call StartNewComponents or DestroyDoomed, which insert
  // into it and erase from it.
  for (const auto& shared : ticking_) {
    Component& component = *shared;
    // The base hook sets its bit in idle_, so a hook that is not overridden is called once and
    // then skipped.
    if (!(component.idle_ & kind) && component.IsActiveAndEnabled()) Guarded([&] { (component.*hook)(); });
  }
}

// Disabled components are told too, as long as they were created and their node is active.
void Lifecycle::Tell(const std::function<void(Component&)>& hook) {
  Components all;
  Scenes::Get().ForEachRoot([&](Node& root) { Collect(root, all); });
  SortByOrder(all);
  for (const auto& component : all)
    if (component->created_ && component->node_->IsActive()) Guarded([&] { hook(*component); });
}

void Lifecycle::TellPause(bool paused) {
  Tell([&](Component& component) { component.OnPause(paused); });
}

void Lifecycle::TellFocus(bool focused) {
  Tell([&](Component& component) { component.OnFocus(focused); });
}

void Lifecycle::TellQuit() {
  Tell([](Component& component) { component.OnQuit(); });
}

void Lifecycle::DestroyDoomed() {
  // OnDestroy may doom more, so this repeats until both lists stay empty. A handle is tested first
  // because its object may have gone with a node destroyed earlier.
  while (!doomedNodes.empty() || !doomedComponents.empty()) {
    for (const auto& component : std::exchange(doomedComponents, {}))
      if (component) DestroyNow(*component);
    for (const auto& node : std::exchange(doomedNodes, {}))
      if (node) DestroyNow(*node);
  }
  // The three bits make 7: a component idle in all three lists has nothing left to tick for.
  constexpr int kNeverTicks = Component::kFixed | Component::kUpdate | Component::kLate;
  std::erase_if(ticking_,
                [](const auto& component) { return !component->IsAlive() || component->idle_ == kNeverTicks; });
}

void Lifecycle::DestroyNow(Component& component) {
  // Holds the component alive after its node's list lets go of it.
  const auto kept = Share(component);
  // Runs OnDisable, if it is due, while the node can still be reached.
  component.SetEnabled(false);
  if (component.created_) Guarded([&] { component.OnDestroy(); });
  std::erase(component.node_->components_, kept);
  Bury(component);
  ++treeVersion;
}

// Every hook of the subtree runs while all of it can still be reached. A scope, created first, is destroyed last.
void Lifecycle::DestroyNow(Node& node) {
  const auto kept = std::static_pointer_cast<Node>(node.shared_from_this());
  // The whole subtree is disabled before the first OnDestroy.
  node.SetActive(false);
  Components all;
  Collect(node, all);
  SortByOrder(all);
  // Backwards through the ascending order, so orders -1, 0, 5 are destroyed as 5, 0, -1.
  for (auto component = all.rbegin(); component != all.rend(); ++component)
    if ((*component)->created_) Guarded([&] { (*component)->OnDestroy(); });
  if (node.parent_) std::erase(node.parent_->children_, kept);
  Bury(node);
  ++treeVersion;
}

void Lifecycle::Bury(Component& component) {
  component.enabledPeriod_.reset();
  component.EndLife();
  component.node_ = nullptr;
}

// Calls no hooks; those have run by now. The lists are emptied and the links nulled, so that an
// object still held elsewhere does not point into the dead tree.
void Lifecycle::Bury(Node& node) {
  const auto components = std::exchange(node.components_, {});
  for (const auto& component : components) Bury(*component);
  for (const auto& child : std::exchange(node.children_, {})) Bury(*child);
  node.EndLife();
  node.activeInTree_ = false;
  node.parent_ = nullptr;
  node.scene_ = nullptr;
}

}  // namespace Engine
