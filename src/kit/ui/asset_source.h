// A source hands out instances of something that can be shown and takes them back, hiding whether it is a template
// named by a key, a template given directly, or an object that already lives in a scene. A new instance comes a frame
// later, at the top of the active scene; the caller moves it to where it belongs.
//
//   auto source = AssetSource<LeaderboardView>::FromTemplate("Leaderboard", BuildLeaderboard);
//   Handle<LeaderboardView> view = co_await source.GetInstanceAsync(AssetScope::Transient);
#pragma once

#include "prelude.h"

namespace Corvane::Ui {

// The shipped templates that can be asked for by a key or path.
class TemplateCatalog : public StaticState<TemplateCatalog> {
 public:
  std::map<std::string, Template, std::less<>> templates;
  // Made by key and not released yet.
  std::vector<Handle<Node>> instances;

  // Throws for an unknown key.
  const Template& At(std::string_view key) const;
  void ReleaseInstance(Node& instance);
};

enum class AssetScope { Singleton, Transient };
enum class AssetType { None, Addressable, Asset, SceneObject };

struct MissingReference : std::runtime_error {
  using runtime_error::runtime_error;
};

// What the providers need of a source, whatever its type.
struct AssetHandle {
  std::string Key;
  std::string Guid;  // Names a direct reference.
  // A direct reference is a template, or else an object that is handed out as it is.
  Template build;
  Handle<Object> Asset;

  // Finds what was asked for on a new instance; null if it is not there.
  Object* (*pick)(Node& instance) = nullptr;
  const std::type_info* type = nullptr;
};

class BaseAssetProvider {
 public:
  virtual ~BaseAssetProvider() = default;
  virtual Task<Handle<Object>> GetInstanceAsync(AssetHandle handle) = 0;
  // Destroys a node, or a component's node, and ignores anything else.
  virtual void DestroyInstance(Object* instance);
};

class DefaultAssetProvider final : public BaseAssetProvider {
 public:
  Task<Handle<Object>> GetInstanceAsync(AssetHandle handle) override;
};

class AddressableAssetProvider final : public BaseAssetProvider {
 public:
  // Gets an instance released that is destroyed by other means.
  class TrackedInstance : public Component {
   public:
    Event<TrackedInstance&> Destroyed;

   protected:
    void OnDestroy() override { Destroyed.Raise(*this); }
  };

  Task<Handle<Object>> GetInstanceAsync(AssetHandle handle) override;
  void DestroyInstance(Object* instance) override;
};

class SceneObjectProvider final : public BaseAssetProvider {
 public:
  Task<Handle<Object>> GetInstanceAsync(AssetHandle handle) override { return CompletedTask(handle.Asset); }
};

// All three throw for a handle that refers to nothing.
struct AssetManager {
  static BaseAssetProvider& GetAssetProvider(const AssetHandle& handle);
  static Task<Handle<Object>> GetInstanceAsync(const AssetHandle& handle) {
    return GetAssetProvider(handle).GetInstanceAsync(handle);
  }
  static void DestroyInstance(const AssetHandle& handle, Object* instance) {
    GetAssetProvider(handle).DestroyInstance(instance);
  }
};

struct IAssetSource {
  virtual ~IAssetSource() = default;
  // The shared instance; for a component, its node.
  virtual Task<Handle<Object>> GetInstanceAsync() = 0;
  // An object of another type counts as null.
  virtual void DestroyInstance(Object* instance) = 0;
};

// T is Node, a component on the template's top node, or any other Object.
template <class T>
class AssetSource : public Object, public AssetHandle, public IAssetSource {
 public:
  AssetSource() {
    type = &typeid(T);
    pick = [](Node& instance) -> Object* {
      if constexpr (std::is_same_v<T, Node>) return &instance;
      return instance.Get<T>();
    };
  }
  static AssetSource FromKey(std::string key) {
    AssetSource source;
    source.Key = std::move(key);
    return source;
  }
  static AssetSource FromTemplate(std::string name, Template recipe) {
    AssetSource source;
    source.Guid = std::move(name);
    source.build = std::move(recipe);
    return source;
  }

  Handle<T> Instance;  // The shared one.

  // Requests for the shared instance that overlap each make one, and the last is kept.
  Task<Handle<T>> GetInstanceAsync(AssetScope scope) {
    if (scope != AssetScope::Singleton && scope != AssetScope::Transient)
      throw std::invalid_argument("GetInstanceAsync failed. Asset scope scope is not supported.");
    if (scope == AssetScope::Singleton && Instance) co_return Instance;
    const Handle self(*this);
    const Handle<Object> made = co_await AssetManager::GetInstanceAsync(*this);
    const Handle<T> instance = dynamic_cast<T*>(made.Get());
    if (scope == AssetScope::Singleton && self) Instance = instance;
    co_return instance;
  }

  Task<Handle<Object>> GetInstanceAsync() override {
    const Handle<T> instance = co_await GetInstanceAsync(AssetScope::Singleton);
    if constexpr (std::derived_from<T, Component>)
      if (instance) co_return instance->GetNode();
    co_return instance;
  }

  // Null gives back the shared instance.
  void DestroyInstance(Object* instance) override {
    T* given = dynamic_cast<T*>(instance);
    if (!given) given = Instance.Get();
    AssetManager::DestroyInstance(*this, given);
    // At once: it would still look alive to a request made before the end of the frame.
    if (given == Instance.Get()) Instance = nullptr;
  }
};

}  // namespace Corvane::Ui
