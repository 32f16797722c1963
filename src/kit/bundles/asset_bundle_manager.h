// The kit's asset-bundle module: the list of bundles that the game server names, by id, and the loader that downloads
// and opens them. Nothing here throws. An id that is not in the list is logged, and counts as failed and not cached.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "engine/core/regex.h"
#include "kit/bundles/asset_bundle_loader.h"
#include "prelude.h"

namespace Corvane {

struct InitCallResponse;

struct AssetBundleConfigItem {
  std::string Url;

  void Members(JsonMembers& m) { m("url", Url); }
};
using AssetBundleConfig = OrderedMap<std::string, AssetBundleConfigItem>;

class AssetBundleManager : public Object {
 public:
  static constexpr const char* ConfigStorageKey = "asset_bundle_config";
  static constexpr const char* PersistentBundleIdsStorageKey = "persistent_asset_bundles";

  // Whether each start-up response starts the download of every listed bundle.
  bool AutoDownload = true;

  virtual void Init();
  virtual void HandleInitCall(const InitCallResponse& response);
  static std::optional<AssetBundleConfig> GetAssetBundleConfig(const InitCallResponse& response);

  bool IsCorrectAssetBundleId(const std::string& id) const;
  // Finishes without an error even when the download fails; IsBundleFailed tells.
  Task<> DownloadBundle(const std::string& id);
  Handle<AssetBundle> LoadCachedAssetBundle(const std::string& id);
  Task<Handle<AssetBundle>> LoadAssetBundle(std::string id);
  bool IsBundleCached(const std::string& id) const;
  bool IsBundleFailed(const std::string& id) const;
  float BundleProgress(const std::string& id) const;
  float GetAssetsLoadingProgress(const std::vector<std::string>& ids) const;

  void SetBundleLoadHighPriority(const std::string& id);
  void SetAutoDownloadExcludePatterns(const std::vector<std::string>& patterns);
  void CancelDownloadAllAssetBundlesDelay();

  void DeleteBundle(const std::string& id);
  // A persistent bundle stays when the server's list drops it.
  void AddPersistentBundle(const std::string& id);
  void RemovePersistentBundle(const std::string& id);

 private:
  const std::string& UrlOf(const std::string& id) const { return config_.at(id).Url; }
  void Merge(const AssetBundleConfig& entries);
  Task<> DownloadAllAssetBundles(int delaySeconds);

  std::shared_ptr<AssetBundleLoader> bundleLoader_ = std::make_shared<AssetBundleLoader>();
  AssetBundleConfig config_;
  std::set<std::string> persistentBundleIds_, priorityBundleIds_;
  std::vector<Regex> autoDownloadExcludePatterns_;
  std::optional<CancellationSource> autoDownloadDelay_;
};

}  // namespace Corvane
