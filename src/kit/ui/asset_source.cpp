/*
 * Builds or hands out the object that an AssetHandle describes, and destroys it again.
 * GetAssetProvider chooses a provider by which of the handle's fields is filled; the two that
 * build wait a frame, instantiate the template and let Pick find the requested object on it. Nodes
 * built by key are also listed in the shared TemplateCatalog, and only a listed node can be
 * released through it.
 */
#include "kit/ui/asset_source.h"

namespace Corvane::Ui {
namespace {

Node* NodeOf(Object* instance) {
  if (!instance || !instance->IsAlive()) return nullptr;
  const auto* component = dynamic_cast<Component*>(instance);
  return component ? &component->GetNode() : dynamic_cast<Node*>(instance);
}

Node& InstantiateAtTop(const Template& build) {
  const Scenes& scenes = Scenes::Get();
  return Instantiate(scenes.Active() ? scenes.Active()->Root() : scenes.Persistent(), build);
}

// An instance without what was asked for reaches nobody, so it is not left in the scene.
Object& Pick(const AssetHandle& handle, Node& instance, std::string_view noun, std::string_view name) {
  if (Object* found = handle.pick(instance)) return *found;
  instance.Destroy();
  throw MissingReference(fmt::format("Missing {} of type {} on object {}.", noun, TypeName(*handle.type), name));
}

AssetType TypeOf(const AssetHandle& handle) {
  // The first filled field decides: a handle with both a Guid and an Asset counts as Asset, so
  // DefaultAssetProvider gets it.
  if (!handle.Key.empty()) return AssetType::Addressable;
  if (!handle.Guid.empty()) return AssetType::Asset;
  return handle.Asset ? AssetType::SceneObject : AssetType::None;
}

}  // namespace

const Template& TemplateCatalog::At(std::string_view key) const {
  const auto found = templates.find(key);
  if (found == templates.end()) throw std::out_of_range(fmt::format("There is no template '{}'", key));
  return found->second;
}

void TemplateCatalog::ReleaseInstance(Node& instance) {
  // Erasing first makes a release count once: Destroy can lead back here through TrackedInstance,
  // and by then the entry is gone.
  if (std::erase(instances, Handle(instance)) > 0) instance.Destroy();
}

void BaseAssetProvider::DestroyInstance(Object* instance) {
  if (Node* node = NodeOf(instance)) node->Destroy();
}

Task<Handle<Object>> DefaultAssetProvider::GetInstanceAsync(AssetHandle handle) {
  // Without a template, an object that is neither a node nor a component is returned without the
  // wait, and so is a null one.
  if (!handle.build && !NodeOf(handle.Asset.Get())) co_return handle.Asset;
  co_await NextFrame();
  // Only a template can be built again; a live node cannot.
  if (!handle.build) throw std::runtime_error("Failed to instantiate asset " + handle.Guid + ".");
  co_return Pick(handle, InstantiateAtTop(handle.build), "component", handle.Guid);
}

Task<Handle<Object>> AddressableAssetProvider::GetInstanceAsync(AssetHandle handle) {
  co_await NextFrame();
  TemplateCatalog& catalog = TemplateCatalog::Get();
  Node& node = InstantiateAtTop(catalog.At(handle.Key));
  Object& instance = Pick(handle, node, "Component", node.name);
  // A node handed out as itself gets no TrackedInstance below, so its entry can outlast it; null
  // entries are swept here.
  std::erase(catalog.instances, nullptr);
  catalog.instances.emplace_back(node);
  if (&instance != &node)
    node.Add<TrackedInstance>().Destroyed.Subscribe(
        catalog, [&catalog](TrackedInstance& tracked) { catalog.ReleaseInstance(tracked.GetNode()); });
  co_return instance;
}

void AddressableAssetProvider::DestroyInstance(Object* instance) {
  if (Node* node = NodeOf(instance)) TemplateCatalog::Get().ReleaseInstance(*node);
}

BaseAssetProvider& AssetManager::GetAssetProvider(const AssetHandle& handle) {
  switch (TypeOf(handle)) {
    case AssetType::Addressable: return Static<AddressableAssetProvider>();
    case AssetType::Asset: return Static<DefaultAssetProvider>();
    case AssetType::SceneObject: return Static<SceneObjectProvider>();
    case AssetType::None: break;
  }
  throw std::invalid_argument("GetAssetProvider failed; unsupported asset format.");
}

}  // namespace Corvane::Ui
