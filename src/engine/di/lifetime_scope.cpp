/*
 * Finds the container for a scene through one static list of live scopes, searched from the
 * oldest. A scope picks its parent container from that list as it is created, fills its own, joins
 * the list and then starts its services. It leaves the list only after its container is disposed.
 */
#include "engine/di/lifetime_scope.h"

#include "engine/scene/scenes.h"

namespace Engine {
namespace {

// In the order of their creation.
using LiveScopes = std::vector<Handle<LifetimeScope>>;

Container* OwnContainer(const Scene* scene) {
  for (const auto& scope : Static<LiveScopes>())
    if (scope && &scope->GetNode().GetScene() == scene) return &scope->GetContainer();
  return nullptr;
}

const Scene& PersistentScene() { return Scenes::Get().Persistent().GetScene(); }

Container& Required(Container* container) {
  if (!container) throw std::logic_error("There is no lifetime scope");
  return *container;
}

}  // namespace

Container* LifetimeScope::Serving(const Scene& scene) {
  if (Container* own = OwnContainer(&scene)) return own;
  // A scope in the persistent scene thus gets no parent, even while the active scene has a
  // container.
  if (&scene == &PersistentScene()) return nullptr;
  Container* active = OwnContainer(Scenes::Get().Active());
  return active ? active : OwnContainer(&PersistentScene());
}

Container& LifetimeScope::Current() {
  Container* active = OwnContainer(Scenes::Get().Active());
  return active ? *active : Root();
}

Container& LifetimeScope::Root() { return Required(OwnContainer(&PersistentScene())); }

bool LifetimeScope::HasRoot() { return Scenes::Get().Persistent().IsAlive() && OwnContainer(&PersistentScene()); }

Container& LifetimeScope::GetContainer() const { return Required(container_.get()); }

void LifetimeScope::Configure(Container& builder) {
  if (configure) configure(builder);
}

void LifetimeScope::OnCreate() {
  container_ = std::make_unique<Container>(Serving(GetNode().GetScene()));
  Configure(*container_);
  // Listed only now: Serving above would otherwise find this scope, whose container was not yet
  // set, and throw. Listed before Start, so startables can reach it through Current.
  Static<LiveScopes>().emplace_back(this);
  container_->Start();
}

void LifetimeScope::OnDestroy() {
  container_->Dispose();
  std::erase(Static<LiveScopes>(), Handle(*this));
}

}  // namespace Engine
