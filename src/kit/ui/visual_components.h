// The components that drive visual objects. A control wraps the visual object of its node; a container initialises,
// ticks and switches its children as one; an updater does the initialising and ticking where no other code does.
// The kit offers this to games; this game uses it in part.
//
//   auto& popup = node.Add<MyScreen>();  // A Container.
//   ...                                  // Its visual object, its sequences and the controls below it.
//   PrecacheUtility::Precache(popup);
//   node.Add<VisualObjectUpdater>();
#pragma once

#include "kit/ui/visual_object.h"
#include "prelude.h"

namespace Corvane::Ui {

struct IInitialisable {
  virtual ~IInitialisable() = default;
  virtual int InitializeOrder() const = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize() = 0;
};

struct ITickable {
  virtual ~ITickable() = default;
  virtual void Tick(float deltaTime) = 0;
};

struct IInteractive {
  virtual ~IInteractive() = default;
  virtual void SetInteractive(bool interactive, bool instant) = 0;

  bool IsInteractive = false;
  Event<IInteractive&, bool> SetInteractiveStart, SetInteractiveComplete;
};

class VisualComponent : public Component, public IInitialisable, public ITickable {
 public:
  // That of its node, from Initialize on. There may be none.
  Handle<VisualObject> visualObject;

  int InitializeOrder() const override { return 0; }
  bool IsInitialized() const override { return visualObject && visualObject->IsInitialized(); }
  void Initialize() override;
  void Tick(float deltaTime) override;
};

// In a class derived from this one, the container of services is `Engine::Container`.
class Container : public VisualComponent, public IInteractive {
 public:
  using Children = std::vector<Handle<VisualComponent>>;
  Children initialisables, tickables, interactives;

  // Itself, then its children; then it makes them interactive at once.
  void Initialize() override;
  // Children that are added or removed meanwhile count from the next tick.
  void Tick(float deltaTime) override;
  // Its own two events follow when every child has raised its own.
  void SetInteractive(bool interactive, bool instant) override;

  void AddChild(VisualComponent& child);
  void RemoveChild(VisualComponent& child);
  bool ContainsChild(VisualComponent& child) const;

 private:
  struct InteractiveChange;

  Children tickBuffer_;
  std::shared_ptr<InteractiveChange> change_;
};

class VisualObjectUpdater : public Component {
 public:
  enum class StartupPhase { WhenCreated, WhenStarted };

  bool autoInitialize = true;
  StartupPhase initializeOn = StartupPhase::WhenCreated;
  bool autoTick = true;  // Switches itself off below a container.

 protected:
  void OnCreate() override;
  void OnStart() override { InitializeIn(StartupPhase::WhenStarted); }
  void Update() override;

 private:
  void InitializeIn(StartupPhase phase);

  Handle<VisualObject> visualObject_;
  Handle<VisualComponent> visualComponent_;
};

namespace PrecacheUtility {

// Fills the container's lists from the nodes below it, leaving to a nested container what lies below that one.
// `onPrecached` hears of each container whose lists changed.
void Precache(Container& container, const std::function<void(Container&)>& onPrecached = {});

// The first T on each path down from the roots.
template <class T>
std::vector<Handle<T>> GetTopmostComponents(bool includeInactive, const std::vector<Handle<Node>>& roots) {
  std::vector<Handle<T>> found;
  const auto search = [&](auto& self, const Node& node) -> void {
    if (!includeInactive && !node.IsActive()) return;
    const Handle<T> component = node.Get<T>();
    if (component && std::find(found.begin(), found.end(), component) == found.end()) return found.push_back(component);
    for (const auto& child : node.Children()) self(self, *child);
  };
  for (const Handle<Node>& root : roots) search(search, *root);
  return found;
}

template <class T>
std::vector<Handle<T>> GetTopmostComponentsInScene(const Scene& scene, bool includeInactive) {
  return GetTopmostComponents<T>(includeInactive, scene.Root().ChildrenSnapshot());
}

}  // namespace PrecacheUtility
}  // namespace Corvane::Ui
