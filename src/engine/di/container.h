// Dependency injection. A scope registers services in order; each is built on first use, from the container that asks
// for it if it is scoped and from its own otherwise, and lives until that container is disposed.
//
//   builder.Register<AppStats>().As<IAppStats>();   // built with AppStats(Container&) if it has that, else AppStats()
//   stats_ = container.Resolve<IAppStats>();
#pragma once

#include "engine/core/object.h"

namespace Engine {

// A registered class that implements one of these is built with its container, and called by it in registration
// order; disposal is in reverse order of building.
struct IStartable {
  virtual ~IStartable() = default;
  virtual void Start() = 0;
};
struct ITickable {
  virtual ~ITickable() = default;
  virtual void Tick() = 0;
};
// Unlike the two above, this does not cause a service to be built. Given instances are not disposed.
struct IDisposable {
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

// A transient service is built afresh at every resolution, by the container that asks, and is never disposed by it.
enum class Lifetime { Single, Scoped, Transient };

class Container : public Object {
  using Erased = std::shared_ptr<void>;
  using Cast = void* (*)(void*);
  struct Entry {
    std::function<Erased(Container&)> create;
    Lifetime lifetime;
    std::vector<std::pair<std::type_index, Cast>> types;
    Cast startable, tickable, disposable;
  };

  template <class From, class To>
  static constexpr Cast CastOf() {
    if constexpr (std::is_convertible_v<From*, To*>)
      return [](void* from) -> void* { return static_cast<To*>(static_cast<From*>(from)); };
    else
      return nullptr;
  }

 public:
  // A registration is found by its own type and by those given to As.
  template <class T>
  struct Registration {
    template <class... Interfaces>
      requires(std::convertible_to<T*, Interfaces*> && ...)
    Registration As() {
      (entry.types.emplace_back(typeid(Interfaces), CastOf<T, Interfaces>()), ...);
      return *this;
    }
    Entry& entry;
  };

  explicit Container(Container* parent = nullptr) : parent_(parent) {}
  Container(const Container&) = delete;
  ~Container() override;

  template <class T>
  Registration<T> Register(Lifetime lifetime = Lifetime::Single) {
    return RegisterFactory<T>(
        [](Container& container) {
          if constexpr (std::is_constructible_v<T, Container&>)
            return std::make_shared<T>(container);
          else
            return std::make_shared<T>();
        },
        lifetime);
  }
  // The factory takes the Container& and returns a shared_ptr.
  template <class T>
  Registration<T> RegisterFactory(auto create, Lifetime lifetime = Lifetime::Single) {
    return {entries_.emplace_back(Entry{[create](Container& c) -> Erased { return std::shared_ptr<T>(create(c)); },
                                        lifetime,
                                        {{typeid(T), CastOf<T, T>()}},
                                        CastOf<T, IStartable>(),
                                        CastOf<T, ITickable>(),
                                        CastOf<T, IDisposable>()})};
  }
  template <class T>
  Registration<T> RegisterInstance(std::shared_ptr<T> instance) {
    Registration<T> registration = RegisterFactory<T>([instance](Container&) { return instance; });
    registration.entry.disposable = nullptr;
    return registration;
  }
  // A component, or a static, which outlives every container.
  template <std::derived_from<Object> T>
  Registration<T> RegisterInstance(T& instance) {
    return RegisterInstance(std::shared_ptr<T>(instance.weak_from_this().lock(), &instance));
  }

  // The last registration of the nearest container that has one. Throws an error naming T when none has.
  template <class T>
  std::shared_ptr<T> Resolve() {
    return std::static_pointer_cast<T>(Find(typeid(T), true));
  }
  template <class T>
  std::shared_ptr<T> TryResolve() {
    return std::static_pointer_cast<T>(Find(typeid(T), false));
  }
  // In order of registration, the parents' first.
  template <class T>
  std::vector<std::shared_ptr<T>> ResolveAll() {
    std::vector<std::shared_ptr<T>> all;
    for (const Erased& found : FindAll(typeid(T))) all.push_back(std::static_pointer_cast<T>(found));
    return all;
  }

  // Ends registration: starts the startables, and ticks the tickables every frame from now on.
  void Start();
  void Dispose();

 private:
  Erased Find(const std::type_info& type, bool required);
  std::vector<Erased> FindAll(const std::type_info& type);
  Erased InstanceOf(const Entry& entry, Container& declarer);

  Handle<Container> parent_;
  std::deque<Entry> entries_;
  std::vector<std::pair<const Entry*, Erased>> instances_;
  std::vector<std::shared_ptr<IDisposable>> disposables_;
  std::vector<const Entry*> building_;
};

}  // namespace Engine
