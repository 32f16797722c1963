// Downloaded art, shared between the screens that show it. Each bundle id has one container, which builds a typed set
// of assets on the first request, hands that set to every user and disposes of it when the last one lets go.
//
//   VisualDataAssetBundleState::GetRuntimeAssets<AwardsVisualDataRuntimeAssets>(*this, id, [this](auto assets) {...});
//   VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(*this, id);
#pragma once

#include "engine/assets/asset_bundle.h"
#include "prelude.h"

namespace Kestrel {

// What a bundle becomes once it is loaded. Each kind of art derives its own set, which the features define.
class VisualDataRuntimeAssets {
 public:
  virtual ~VisualDataRuntimeAssets() = default;

  std::string BundleID;
  bool Initialised = false;

  virtual void Dispose() = 0;
  void AssignAssets(std::string bundleID, const std::vector<BundleAsset>& assets);

 protected:
  virtual void OnInitialise() {}
  virtual void AssignAsset(const BundleAsset& asset) = 0;
  // Once every asset of the bundle is assigned.
  virtual void OnAssigned() {}
};

struct VisualDataModuleEvents : StaticState<VisualDataModuleEvents> {
  Event<const std::string&> OnVisualDataAssetBundleLoaded;  // A set of assets has been filled.
  // A bundle has been registered: true after a download, false when it was in the cache.
  Event<const std::string&, bool> OnAssetBundleLoaded;
};

class VisualDataAssetBundleContainer : public Object {
 public:
  using Assets = std::shared_ptr<VisualDataRuntimeAssets>;
  using Callback = std::function<void(Assets)>;

  explicit VisualDataAssetBundleContainer(std::string id) : AssetBundleId(std::move(id)) {}

  const std::string AssetBundleId;
  Handle<Engine::AssetBundle> AssetBundle;
  bool Configured = false;

  bool HasUsages() const { return !waiting_.empty() || !usages_.empty() || runtimeAssets_; }
  // Starts the load for whoever is waiting.
  void ConfigureBundle(Handle<Engine::AssetBundle> bundle);
  void LoadRuntimeAssets(const Object& usage, Assets (*create)(), Callback onLoadComplete, bool async);
  // The user's callbacks are dropped too.
  void DeregisterRuntimeAssetUsage(const Object& usage);
  // A container's release; this game keeps its visual data for the run, so nothing calls it.
  void Dispose();

 private:
  struct Waiter {
    Liveness usage;
    Callback callback;
  };

  void RemoveNullUsages();
  void DisposeRuntimeAssets();
  Task<> LoadAssetBundle(bool async);
  void CompleteLoad(const std::optional<std::vector<BundleAsset>>& loaded);

  Assets runtimeAssets_;
  std::vector<Liveness> usages_;
  std::deque<Waiter> waiting_;
  bool isLoading_ = false;
};

class VisualDataAssetBundleState : public StaticState<VisualDataAssetBundleState> {
 public:
  static void AddBundle(const std::string& bundleId, Handle<AssetBundle> bundle);
  static bool IsBundleConfigured(const std::string& bundleId);

  // Calls back with the assets, or with null when they cannot be had. For a bundle that is still to be downloaded it
  // waits. A user that has been destroyed or has let go is not called.
  template <std::derived_from<VisualDataRuntimeAssets> T>
  static void GetRuntimeAssets(const Object& usingObject, const std::string& bundleId,
                               std::function<void(std::shared_ptr<T>)> onLoadComplete, bool async = true) {
    using Assets = VisualDataAssetBundleContainer::Assets;
    if (bundleId.empty()) return onLoadComplete(nullptr);
    EnsureContainerExists(bundleId).LoadRuntimeAssets(
        usingObject, []() -> Assets { return std::make_shared<T>(); },
        [onLoadComplete](Assets assets) { onLoadComplete(std::dynamic_pointer_cast<T>(assets)); }, async);
  }
  static void DeregisterRuntimeAssetUsage(const Object& usingObject, const std::string& bundleId);

 private:
  static VisualDataAssetBundleContainer& EnsureContainerExists(const std::string& bundleId);

  std::map<std::string, VisualDataAssetBundleContainer> containers_;
};

// Downloads the bundles that a feature names, and registers each as it arrives or is found in the cache.
class VisualDataAssetBundleDownloadCtrl : public Component {
 public:
  virtual void TryInvokeActionResponse();

 protected:
  virtual void SubscribeActions() = 0;
  virtual void UnsubscribeActions() = 0;
  virtual bool IsActionInvokedValid() { return true; }
  virtual void OnAssetsFinishedDownloading() {}
  virtual std::vector<std::string> GatherAssetBundleIds() = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnActionInvoked();
  Task<> DownloadAssetBundlesViaOrchestrator(std::vector<std::string> ids);
  void DownloadAssetBundleViaOrchestrator(const std::string& id);
  void HandleCachedBundle(const std::string& id, bool didDownload);

  // Those still awaited, and those of them that are under way. One that failed is awaited until a retry brings it.
  std::set<std::string> assetBundleIdsToDownload_, requested_;
  SubscriptionId networkRetry_ = SubscriptionId::None;
};

}  // namespace Kestrel
