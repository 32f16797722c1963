/*
 * Lets a container initialise, tick and switch its children through three lists of handles.
 * Precache fills the lists by walking the nodes, while AddChild and RemoveChild edit them one
 * child at a time. A handle can outlive its component, so dead ones are dropped or skipped. An
 * updater starts and ticks what sits on its own node, and leaves the ticking to a container
 * further up.
 */
#include "kit/ui/visual_components.h"

#include "kit/ui/kit_log.h"

namespace Corvane::Ui {
namespace {

using Children = Container::Children;

bool CanInteract(const Handle<VisualComponent>& child) { return dynamic_cast<IInteractive*>(child.Get()); }

void DropDestroyed(Children& children) {
  std::erase_if(children, [](const auto& child) { return !child; });
}

// Walks depth first, a node's own components before its child nodes. A nested container is itself
// gathered for the owner, but the walk ends there and a Precache of its own takes what lies below.
// Nested containers therefore reach onPrecached before the owner.
void Gather(const Node& node, Container& owner, Children& gathered,
            const std::function<void(Container&)>& onPrecached) {
  Container* nested = nullptr;
  for (const auto& component : node.Components()) {
    auto* visual = dynamic_cast<VisualComponent*>(component.get());
    // Without the test for the owner, a container would list itself and its Tick would recurse
    // without end.
    if (!visual || visual == &owner) continue;
    gathered.emplace_back(visual);
    if (!nested) nested = dynamic_cast<Container*>(visual);
  }
  if (nested) return PrecacheUtility::Precache(*nested, onPrecached);
  for (const auto& child : node.Children()) Gather(*child, owner, gathered, onPrecached);
}

// Whether the list changed; another order is no change.
bool Adopt(Children& list, const Children& wanted) {
  // This form also compares lengths: [a, b] against [b, a] keeps the list as it stands, while [a]
  // against [a, b] replaces it.
  if (std::is_permutation(list.begin(), list.end(), wanted.begin(), wanted.end())) return false;
  list = wanted;
  return true;
}

}  // namespace

void VisualComponent::Initialize() {
  // IsInitialized asks through this handle, so a component without a visual object keeps answering
  // false, and is initialised again whenever its container is.
  visualObject = GetNode().Get<VisualObject>();
  if (visualObject) visualObject->Initialize();
}

void VisualComponent::Tick(float deltaTime) {
  if (visualObject) visualObject->Tick(deltaTime);
}

// Owns the subscriptions of one SetInteractive call, so that the next call ends them.
struct Container::InteractiveChange : Object {
  std::size_t total = 0;
  std::set<const IInteractive*> started, completed;
};

void Container::Initialize() {
  VisualComponent::Initialize();
  for (const auto& child : Children(initialisables))
    if (child && !child->IsInitialized()) child->Initialize();
  // Comes last because a pressable child plays this on the visual object that its own Initialize
  // looks up.
  SetInteractive(true, true);
}

void Container::Tick(float deltaTime) {
  VisualComponent::Tick(deltaTime);
  // The buffer is taken out while in use, since a child's callback may tick this container again.
  Children children = std::move(tickBuffer_);
  children = tickables;
  for (const auto& child : children)
    if (child) child->Tick(deltaTime);
  tickBuffer_ = std::move(children);
}

void Container::SetInteractive(bool interactive, bool instant) {
  IsInteractive = interactive;
  DropDestroyed(interactives);
  // Replacing change_ ends the previous call's subscriptions. The local pointer keeps this change
  // alive through the loop even if a child's callback starts another.
  const auto change = change_ = std::make_shared<InteractiveChange>();
  change->total = interactives.size();
  // Without children no report would arrive, so both events are raised here.
  if (interactives.empty()) {
    SetInteractiveStart.Raise(*this, interactive);
    return SetInteractiveComplete.Raise(*this, interactive);
  }

  const auto relay = [&](IInteractive& child, auto event, std::set<const IInteractive*>& reported) {
    (child.*event).Subscribe(*change, [=, this, &child, &reported, total = change->total] {
      // A set rather than a counter, as a child may report more than once. With three children the
      // event goes out on the third distinct report, and a repeat after that raises nothing.
      if (reported.insert(&child).second && reported.size() == total) (this->*event).Raise(*this, interactive);
    });
  };
  for (const auto& handle : Children(interactives)) {
    auto& child = dynamic_cast<IInteractive&>(*handle);
    // Subscribed before the child is switched, since an empty container raises both events inside
    // that call.
    relay(child, &IInteractive::SetInteractiveStart, change->started);
    relay(child, &IInteractive::SetInteractiveComplete, change->completed);
    child.SetInteractive(interactive, instant);
  }
}

void Container::AddChild(VisualComponent& child) {
  for (Children* list : {&initialisables, &tickables}) DropDestroyed(*list);
  initialisables.emplace_back(child);
  if (!child.IsInitialized()) child.Initialize();
  tickables.emplace_back(child);
  if (CanInteract(child)) interactives.emplace_back(child);
}

void Container::RemoveChild(VisualComponent& child) {
  for (Children* list : {&initialisables, &tickables, &interactives}) std::erase(*list, Handle(child));
}

bool Container::ContainsChild(VisualComponent& child) const {
  const auto holds = [&](const Children& list) { return std::count(list.begin(), list.end(), Handle(child)) > 0; };
  return holds(initialisables) || holds(tickables);
}

void VisualObjectUpdater::OnCreate() {
  Node& node = GetNode();
  visualObject_ = node.Get<VisualObject>();
  visualComponent_ = node.Get<VisualComponent>();
  if (!autoInitialize && std::exchange(autoTick, false))
    Logger::LogWarning("Disabled 'Auto Tick' on VisualObject <b>" + node.name +
                       "</b> as 'Auto Initialize' is disabled, but is required to tick the object.");
  InitializeIn(StartupPhase::WhenCreated);
  // The node is compared because a container right here still needs the updater's ticks; only one
  // further up takes them over.
  if (const auto* container = node.FindAbove<Container>(); container && &container->GetNode() != &node)
    autoTick = false;
}

void VisualObjectUpdater::Update() {
  if (!autoTick) return;
  // The component's Tick passes the time on to its visual object, so calling both would advance
  // that twice.
  if (visualComponent_)
    visualComponent_->Tick(Time::Get().delta);
  else if (visualObject_)
    visualObject_->Tick(Time::Get().delta);
}

void VisualObjectUpdater::InitializeIn(StartupPhase phase) {
  if (!autoInitialize || initializeOn != phase) return;
  Node& node = GetNode();
  if (auto* container = node.Get<Container>()) return container->Initialize();
  if (!node.Get<IInitialisable>()) {
    if (visualObject_) return visualObject_->Initialize();
    return Logger::LogWarning("VisualObjectUpdater attempted to call Initialize() on " + node.name +
                                  ", which has no Vozazozode components attached. VisualObjectUpdater can be safely "
                                  "removed from this object.",
                              &node);
  }
  // A copy, since binding a clip may add a component.
  for (const auto& component : std::vector(node.Components())) {
    auto* initialisable = dynamic_cast<IInitialisable*>(component.get());
    if (!initialisable) continue;
    if (initialisable->IsInitialized())
      autoInitialize = false;
    else
      initialisable->Initialize();
  }
}

void PrecacheUtility::Precache(Container& container, const std::function<void(Container&)>& onPrecached) {
  Children gathered, interactive;
  Gather(container.GetNode(), container, gathered, onPrecached);
  std::copy_if(gathered.begin(), gathered.end(), std::back_inserter(interactive), CanInteract);
  bool changed = Adopt(container.initialisables, gathered);
  // Uses |= rather than ||, so that each list is adopted even when an earlier one has already
  // changed.
  changed |= Adopt(container.tickables, gathered);
  changed |= Adopt(container.interactives, interactive);
  if (changed && onPrecached) onPrecached(container);
}

}  // namespace Corvane::Ui
