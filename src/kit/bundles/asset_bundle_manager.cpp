/*
 * Keeps a map from bundle id to address and turns requests by id into loader calls, which take the
 * address. The map starts from the stored copy in Init; each start-up response with a readable
 * list then prunes, extends and stores it before the automatic download begins. Ids are checked
 * before UrlOf, which throws for one that is not in the map.
 */
#include "kit/bundles/asset_bundle_manager.h"

#include "kit/bundles/bundle_log.h"
#include "kit/core/game_server.h"
#include "kit/core/remote_config.h"
#include "kit/core/storage.h"

namespace Corvane {

AssetBundleManager& SDK::AssetBundles() { return SDKCore::Service<AssetBundleManager>(); }

void AssetBundleManager::Init() {
  // Both stored records are in place before the subscription, since HandleInitCall compares the
  // server's list with them to choose what to delete.
  persistentBundleIds_ = Storage::Lifetime().Load<std::set<std::string>>(PersistentBundleIdsStorageKey);
  Merge(Storage::Lifetime().Load<AssetBundleConfig>(ConfigStorageKey));
  SDK::GameServer().InitCallCompleted.Subscribe(*this, &AssetBundleManager::HandleInitCall);
}

std::optional<AssetBundleConfig> AssetBundleManager::GetAssetBundleConfig(const InitCallResponse& response) {
  try {
    return response.GetCustomSection<AssetBundleConfig>(ConfigStorageKey);
  } catch (const JsonError& error) {
    BundleLog::Error("The list of asset bundles is unreadable: {}", error.what());
    return std::nullopt;
  }
}

void AssetBundleManager::HandleInitCall(const InitCallResponse& response) {
  // An unreadable list leaves the map as it is and deletes nothing, and the download below works
  // from the old entries.
  if (const auto list = GetAssetBundleConfig(response)) {
    // The loop walks a copy because DeleteBundle erases from config_.
    for (const auto& [id, item] : AssetBundleConfig(config_))
      if (!list->contains(id) && !persistentBundleIds_.contains(id)) DeleteBundle(id);
    Merge(*list);
    // The merged map is stored, not the server's list, so a persistent bundle that the server
    // dropped keeps its address after a restart.
    StoreBundleRecord(ConfigStorageKey, ToJson(config_));
  }
  DownloadAllAssetBundles(SDK::RemoteConfig().GetInt("autoloading_assets_delay"));
}

void AssetBundleManager::Merge(const AssetBundleConfig& entries) {
  for (const auto& [id, item] : entries) {
    // An entry with an unusable address is skipped, and an address already held for that id stays.
    if (AssetBundleLoader::IsUsableAddress(item.Url))
      config_[id] = item;
    else
      BundleLog::Error("Bundle id \"{}\" has an unusable address \"{}\"", id, item.Url);
  }
}

Task<> AssetBundleManager::DownloadAllAssetBundles(int delaySeconds) {
  if (!AutoDownload) co_return;
  if (delaySeconds != 0) {
    // The wait already running reads config_ only when it ends, so it covers this call's list too.
    if (autoDownloadDelay_) co_return;
    try {
      // Cancelling the token ends the wait early; the download itself still goes ahead below.
      co_await RealSeconds(delaySeconds, autoDownloadDelay_.emplace().Token());
    } catch (const Cancelled&) {
      BundleLog::Info("Skip delay. Start download all asset bundles now");
    }
    autoDownloadDelay_.reset();
  }

  bundleLoader_->ClearQueue();
  for (const auto& [id, item] : AssetBundleConfig(config_))
    if (std::none_of(autoDownloadExcludePatterns_.begin(), autoDownloadExcludePatterns_.end(),
                     [&](const Regex& pattern) { return pattern.IsMatch(id); }))
      DownloadBundle(id);
  // This follows the rebuilding of the queue. The call inserts each id into the very set being
  // walked, which changes nothing because the id is already there.
  for (const std::string& id : priorityBundleIds_) SetBundleLoadHighPriority(id);
}

bool AssetBundleManager::IsCorrectAssetBundleId(const std::string& id) const {
  if (!id.empty() && config_.contains(id)) return true;
  BundleLog::Error("Bundle id \"{}\" is not present in config", id);
  return false;
}

Task<> AssetBundleManager::DownloadBundle(const std::string& id) {
  BundleLog::Info("Downloading asset bundle with id \"{}\"", id);
  return IsCorrectAssetBundleId(id) ? bundleLoader_->LoadAssetBundleToCache(UrlOf(id)) : CompletedTask();
}

Handle<AssetBundle> AssetBundleManager::LoadCachedAssetBundle(const std::string& id) {
  BundleLog::Info("Loading cached asset bundle with id \"{}\"", id);
  return IsCorrectAssetBundleId(id) ? bundleLoader_->LoadCachedAssetBundle(UrlOf(id)) : nullptr;
}

// The id is taken by value because it is used again after the wait, when a caller's string may be
// gone.
Task<Handle<AssetBundle>> AssetBundleManager::LoadAssetBundle(std::string id) {
  if (!IsCorrectAssetBundleId(id)) co_return nullptr;
  co_await DownloadBundle(id);
  co_return LoadCachedAssetBundle(id);
}

bool AssetBundleManager::IsBundleCached(const std::string& id) const {
  return IsCorrectAssetBundleId(id) && bundleLoader_->IsBundleCached(UrlOf(id));
}

bool AssetBundleManager::IsBundleFailed(const std::string& id) const {
  return !IsCorrectAssetBundleId(id) || bundleLoader_->IsBundleFailed(UrlOf(id));
}

float AssetBundleManager::BundleProgress(const std::string& id) const {
  return IsCorrectAssetBundleId(id) ? bundleLoader_->BundleProgress(UrlOf(id)) : 0;
}

// A plain average, not weighted by size: progress of 1 and 0.5 gives 0.75, and an unknown third id
// counts as 0 and lowers it to 0.5. An empty list counts as complete.
float AssetBundleManager::GetAssetsLoadingProgress(const std::vector<std::string>& ids) const {
  float sum = 0;
  for (const std::string& id : ids) sum += BundleProgress(id);
  return ids.empty() ? 1 : sum / static_cast<float>(ids.size());
}

void AssetBundleManager::SetBundleLoadHighPriority(const std::string& id) {
  if (!IsCorrectAssetBundleId(id)) return;
  priorityBundleIds_.insert(id);
  bundleLoader_->SetHighPriority(UrlOf(id));
}

void AssetBundleManager::SetAutoDownloadExcludePatterns(const std::vector<std::string>& patterns) {
  for (const std::string& pattern : patterns) autoDownloadExcludePatterns_.emplace_back(pattern);
}

void AssetBundleManager::CancelDownloadAllAssetBundlesDelay() {
  if (autoDownloadDelay_) autoDownloadDelay_->Cancel();
}

void AssetBundleManager::DeleteBundle(const std::string& id) {
  if (!IsCorrectAssetBundleId(id)) return;
  BundleLog::Info("Deleting asset bundle \"{}\"", id);
  // The address comes from the entry, so the entry is erased last.
  bundleLoader_->DeleteBundle(UrlOf(id));
  config_.erase(id);
}

void AssetBundleManager::AddPersistentBundle(const std::string& id) {
  if (!IsCorrectAssetBundleId(id)) return;
  BundleLog::Info("Marking asset bundle \"{}\" to be persistent", id);
  if (persistentBundleIds_.insert(id).second)
    StoreBundleRecord(PersistentBundleIdsStorageKey, ToJson(persistentBundleIds_));
}

// Deletes no bundle itself: that happens when a later readable list lacks the id.
void AssetBundleManager::RemovePersistentBundle(const std::string& id) {
  if (!IsCorrectAssetBundleId(id)) return;
  BundleLog::Info("Removing asset bundle \"{}\" from persistent", id);
  if (persistentBundleIds_.erase(id)) StoreBundleRecord(PersistentBundleIdsStorageKey, ToJson(persistentBundleIds_));
}

}  // namespace Corvane
