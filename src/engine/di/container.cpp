/*
 * Resolves services by type along a chain of containers and manages the lives of the instances.
 * Find and FindAll choose the registrations, and InstanceOf builds an instance or returns the one
 * already kept, according to its lifetime. Start builds the services that want starting or
 * ticking; Dispose takes everything down in reverse order of creation.
 */
#include "engine/di/container.h"

#include "engine/scene/app.h"

namespace Engine {

Container::~Container() { Dispose(); }

// The nearest container wins, and within it the latest registration, so a later one overrides an
// earlier one.
Container::Erased Container::Find(const std::type_info& type, bool required) {
  for (Container* declarer = this; declarer; declarer = declarer->parent_.Get())
    for (auto entry = declarer->entries_.rbegin(); entry != declarer->entries_.rend(); ++entry)
      for (const auto& [key, cast] : entry->types)
        if (key == type) {
          const Erased instance = InstanceOf(*entry, *declarer);
          // The result shares ownership of the instance but points to what the cast returned,
          // which may be a different address.
          return {instance, cast(instance.get())};
        }
  if (required) throw std::logic_error("No service is registered as " + TypeName(type));
  return nullptr;
}

// The order is outermost container first, then order of registration, so the last element is the
// one Find would return.
std::vector<Container::Erased> Container::FindAll(const std::type_info& type) {
  std::deque<Container*> outermostFirst;
  for (Container* container = this; container; container = container->parent_.Get())
    outermostFirst.push_front(container);

  std::vector<Erased> all;
  for (Container* declarer : outermostFirst)
    for (const Entry& entry : declarer->entries_) {
      const auto match =
          std::find_if(entry.types.begin(), entry.types.end(), [&](auto& as) { return as.first == type; });
      if (match == entry.types.end()) continue;
      const Erased instance = InstanceOf(entry, *declarer);
      all.emplace_back(instance, match->second(instance.get()));
    }
  return all;
}

Container::Erased Container::InstanceOf(const Entry& entry, Container& declarer) {
  // Transient instances are not recorded, so Dispose does not reach them.
  if (entry.lifetime == Lifetime::Transient) return entry.create(*this);
  // The declaring container builds and keeps a single instance, so its dependencies are looked up
  // from there and not from the container that asked.
  if (entry.lifetime == Lifetime::Single && &declarer != this) return declarer.InstanceOf(entry, declarer);
  // Entries are recognised by address, so they must not move while an instance built from them is
  // kept.
  for (const auto& [builtFrom, instance] : instances_)
    if (builtFrom == &entry) return instance;
  // An entry still being built has been asked for again by its own dependencies, as when A needs B
  // and B needs A.
  if (std::ranges::count(building_, &entry))
    throw std::logic_error(fmt::format("The service {} depends on itself", entry.types.front().first.name()));

  Erased instance;
  building_.push_back(&entry);
  try {
    instance = entry.create(*this);
  } catch (...) {
    // Left in place, the entry would make the next attempt look like a cycle.
    building_.pop_back();
    throw;
  }
  building_.pop_back();
  // Dependencies are built during `create` and so recorded earlier; going backwards, Dispose
  // reaches a service before what it depends on.
  instances_.emplace_back(&entry, instance);
  if (entry.disposable)
    disposables_.emplace_back(instance, static_cast<IDisposable*>(entry.disposable(instance.get())));
  return instance;
}

void Container::Start() {
  for (const Entry& entry : entries_) {
    if (!entry.startable && !entry.tickable) continue;
    Guarded([&] {
      const Erased instance = InstanceOf(entry, *this);
      if (entry.tickable) {
        // The subscription holds a share in the instance, which keeps it alive until Dispose
        // unsubscribes.
        const std::shared_ptr<ITickable> tickable(instance, static_cast<ITickable*>(entry.tickable(instance.get())));
        AppEvents::Get().OnUpdate.Subscribe(*this, [tickable] { tickable->Tick(); });
      }
      if (entry.startable) static_cast<IStartable*>(entry.startable(instance.get()))->Start();
    });
  }
}

void Container::Dispose() {
  if (!IsAlive()) return;
  EndLife();
  // Unsubscribing comes first, so that no service is ticked after it has been disposed.
  AppEvents::Get().OnUpdate.Unsubscribe(*this);
  while (!disposables_.empty()) {
    const auto disposable = disposables_.back();
    disposables_.pop_back();
    Guarded([&] { disposable->Dispose(); });
  }
  while (!instances_.empty()) {
    const Erased last = instances_.back().second;  // Its destructor may look services up, so the list is mended first.
    instances_.pop_back();
  }
  // The entries go last because `instances_` points to them.
  entries_.clear();
}

}  // namespace Engine
