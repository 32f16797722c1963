/*
 * Brings downloaded bundles to the screens that use them. The download controller collects ids,
 * fetches those that are not cached and registers each bundle with VisualDataAssetBundleState,
 * which hands it to the container for that id. A container may be asked for assets before or after
 * its bundle arrives: callers wait in a queue, and whichever comes second starts the load.
 * CompleteLoad then fills the one shared set and calls the waiting users in order. The set goes
 * when the last user deregisters, while the bundle's handle stays for the next request.
 */
#include "shared/content/visual_data_bundles.h"

#include "kit/bundles/asset_bundle_manager.h"
#include "kit/core/sdk.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/download_orchestrator.h"
#include "shared/content/game_server_state.h"
#include "shared/content/network_state.h"
#include "shared/services/logger.h"
#include "shared/shell/event_hubs.h"

namespace Kestrel {

// OnInitialise runs before the first asset and OnAssigned after the last, so a derived set can
// prepare its storage in the one and check or link the assets in the other.
void VisualDataRuntimeAssets::AssignAssets(std::string bundleID, const std::vector<BundleAsset>& assets) {
  BundleID = std::move(bundleID);
  Initialised = true;
  OnInitialise();
  for (const BundleAsset& asset : assets) AssignAsset(asset);
  OnAssigned();
}

// LoadRuntimeAssets also calls this with the bundle it has just put in place, so the same handle
// again is not an error. A different one is logged and starts no load.
void VisualDataAssetBundleContainer::ConfigureBundle(Handle<Engine::AssetBundle> bundle) {
  const auto held = std::exchange(AssetBundle, bundle);
  if (held && held != bundle) return ZentrioLogger::LogError("Assigned new bundle for bundle " + AssetBundleId);
  Configured = true;
  RemoveNullUsages();
  if (HasUsages()) LoadAssetBundle(true);
}

void VisualDataAssetBundleContainer::LoadRuntimeAssets(const Object& usage, Assets (*create)(), Callback onLoadComplete,
                                                       bool async) {
  RemoveNullUsages();
  const Liveness user = usage.GetLiveness();
  // The user is taken out and added again below, so it is listed once however often it asks, and a
  // single deregistration lets go of everything.
  std::erase(usages_, user);
  const bool wasHeld = static_cast<bool>(AssetBundle);
  if (!wasHeld) AssetBundle = Corvane::SDK::AssetBundles().LoadCachedAssetBundle(AssetBundleId);
  // A container that was configured but has lost its bundle, and cannot get it from the cache,
  // answers null. One that was never configured goes on and lets the caller wait for the download.
  if (!AssetBundle && Configured) return onLoadComplete(nullptr);

  usages_.push_back(user);
  if (wasHeld && runtimeAssets_ && runtimeAssets_->Initialised) return onLoadComplete(runtimeAssets_);
  if (wasHeld && runtimeAssets_ && !async)
    ZentrioLogger::Log(AssetBundleId +
                       " is being requested synchronously while waiting for an async operation. This may have side "
                       "effects.");
  if (!runtimeAssets_) runtimeAssets_ = create();
  // Queued before the load starts, because a synchronous load runs CompleteLoad, and with it this
  // callback, before LoadAssetBundle returns. With no bundle yet, the entry stays until AddBundle
  // brings one.
  waiting_.emplace_back(user, std::move(onLoadComplete));

  if (wasHeld)
    LoadAssetBundle(async);
  else if (AssetBundle)
    ConfigureBundle(AssetBundle);
}

Task<> VisualDataAssetBundleContainer::LoadAssetBundle(bool async) {
  // Only one asynchronous load runs at a time. A request that comes meanwhile is already in the
  // queue and is served when the running load completes.
  if (async && std::exchange(isLoading_, true)) co_return;
  // Stays empty if loading throws, which CompleteLoad tells apart from a bundle that loaded but
  // holds no assets.
  std::optional<std::vector<BundleAsset>> loaded;
  try {
    if (async)
      loaded = co_await AssetBundle->LoadAllAssetsAsync();
    else
      loaded = AssetBundle->LoadAllAssets();
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(
        fmt::format("[JQ][QAV-2660][VisualDataAssetBundleContainer][LoadAssetBundle] -> {}", error.what()));
  }
  // Cleared before the callbacks run, so that one of them can start a new load.
  if (async) isLoading_ = false;
  CompleteLoad(loaded);
}

void VisualDataAssetBundleContainer::CompleteLoad(const std::optional<std::vector<BundleAsset>>& loaded) {
  RemoveNullUsages();
  // This copy keeps the set alive while callbacks run, even if one of them lets go of the last
  // usage, and lets the loop below notice that the set was changed.
  const Assets assets = runtimeAssets_;
  if (!loaded || !assets) {
    // The queue is emptied before the first call, so a callback that asks again joins a new queue
    // and not the one being walked.
    for (const Waiter& waiter : std::exchange(waiting_, {}))
      if (waiter.usage) Guarded([&] { waiter.callback(nullptr); });
    return;
  }

  assets->AssignAssets(AssetBundleId, *loaded);
  // One at a time, since a callback may let go or ask again. If it brings on a new set, the rest wait for that one.
  while (!waiting_.empty() && runtimeAssets_ == assets) {
    // Taken off the queue before the call, since the callback may itself add or erase entries.
    const Waiter waiter = std::move(waiting_.front());
    waiting_.pop_front();
    if (waiter.usage) Guarded([&] { waiter.callback(assets); });
  }
  VisualDataModuleEvents::Get().OnVisualDataAssetBundleLoaded.Raise(AssetBundleId);
}

void VisualDataAssetBundleContainer::RemoveNullUsages() {
  std::erase_if(usages_, [](const Liveness& usage) { return !usage; });
}

void VisualDataAssetBundleContainer::DeregisterRuntimeAssetUsage(const Object& usage) {
  std::erase_if(waiting_, [&](const Waiter& waiter) { return waiter.usage == usage.GetLiveness(); });
  std::erase(usages_, usage.GetLiveness());
  RemoveNullUsages();
  if (usages_.empty()) DisposeRuntimeAssets();
}

void VisualDataAssetBundleContainer::DisposeRuntimeAssets() {
  waiting_.clear();
  // The member is cleared first, so nothing reached from Dispose can be handed the set that is
  // going away.
  if (const Assets assets = std::exchange(runtimeAssets_, nullptr)) assets->Dispose();
}

void VisualDataAssetBundleContainer::Dispose() {
  DisposeRuntimeAssets();
  AssetBundle = nullptr;
}

// The map does not move its elements, so a load that is suspended inside a container stays valid
// when others are added.
VisualDataAssetBundleContainer& VisualDataAssetBundleState::EnsureContainerExists(const std::string& bundleId) {
  return Get().containers_.try_emplace(bundleId, bundleId).first->second;
}

void VisualDataAssetBundleState::AddBundle(const std::string& bundleId, Handle<AssetBundle> bundle) {
  if (!bundleId.empty() && bundle) EnsureContainerExists(bundleId).ConfigureBundle(bundle);
}

// Looks at the bundle itself, not at the Configured flag: a container that was made only because a
// screen asked early gives false.
bool VisualDataAssetBundleState::IsBundleConfigured(const std::string& bundleId) {
  return Get().containers_.contains(bundleId) && Get().containers_.at(bundleId).AssetBundle;
}

void VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(const Object& usingObject, const std::string& bundleId) {
  if (Get().containers_.contains(bundleId)) Get().containers_.at(bundleId).DeregisterRuntimeAssetUsage(usingObject);
}

void VisualDataAssetBundleDownloadCtrl::OnEnable() {
  TryInvokeActionResponse();
  SubscribeActions();
}

void VisualDataAssetBundleDownloadCtrl::OnDisable() { UnsubscribeActions(); }

void VisualDataAssetBundleDownloadCtrl::TryInvokeActionResponse() {
  if (IsActionInvokedValid()) OnActionInvoked();
}

void VisualDataAssetBundleDownloadCtrl::OnActionInvoked() {
  Event<>& networkChanged = NetworkEvents::Get().OnNetworkStateChanged;
  // Drops the earlier retry, so repeated calls while offline leave one subscription and not
  // several.
  networkChanged.Unsubscribe(networkRetry_);
  if (IsOfflineQry::Execute()) {
    ZentrioLogger::LogError(
        "[JQ][VisualDataAssetBundleDownloadCtrl][OnActionInvoked] Offline. Can't download VisualData Asset bundles. "
        "Subscribing to OnNetworkStateChanged.");
    networkRetry_ = Listen(this, networkChanged, &VisualDataAssetBundleDownloadCtrl::OnActionInvoked);
  }
  // Offline too, for those that are cached.
  if (auto ids = GatherAssetBundleIds(); !ids.empty()) DownloadAssetBundlesViaOrchestrator(std::move(ids));
}

Task<> VisualDataAssetBundleDownloadCtrl::DownloadAssetBundlesViaOrchestrator(std::vector<std::string> ids) {
  co_await Until([] { return GameServerState::Get().GameServerInitialised || Corvane::SDK::Initialized(); });
  co_await RealSeconds(1);
  // The component may have been destroyed during the waits, so this comes before its sets are
  // touched.
  if (!IsAlive()) co_return;

  // All are listed before any is started, or a cached first one would look like the last.
  std::vector<std::string> wanted;
  for (const std::string& id : ids) {
    // Skips ids that are already under way, and repeats within the list: "a", "b", "a" starts two
    // downloads.
    if (id.empty() || !requested_.insert(id).second) continue;
    assetBundleIdsToDownload_.insert(id);
    wanted.push_back(id);
  }
  for (const std::string& id : wanted) DownloadAssetBundleViaOrchestrator(id);
}

void VisualDataAssetBundleDownloadCtrl::DownloadAssetBundleViaOrchestrator(const std::string& id) {
  if (IsBundleCachedQry::Execute(id)) return HandleCachedBundle(id, false);
  const auto onFailed = [this, id](const std::string& error) {
    ZentrioLogger::LogError("[JQ][VD-Puzzle-Download][VisualDataAssetBundleDownloadCtrl] -> error: " + error);
    // The id stays in assetBundleIdsToDownload_, so the finish is not announced, but the next
    // action may request it again.
    requested_.erase(id);
  };
  const auto request = AddAssetBundleToQueueCmd::Execute(id, 0);
  if (!request) return onFailed("Request already exists: " + id);
  request->OnComplete.Subscribe(*this, [this, id] { HandleCachedBundle(id, true); });
  request->OnFailed.Subscribe(*this, onFailed);
}

void VisualDataAssetBundleDownloadCtrl::HandleCachedBundle(const std::string& id, bool didDownload) {
  if (const auto bundle = GetCachedAssetBundleQry::Execute(id)) {
    VisualDataAssetBundleState::AddBundle(id, bundle);
    VisualDataModuleEvents::Get().OnAssetBundleLoaded.Raise(id, didDownload);
  }
  // An id for which the cache gave no bundle is dropped as well, so it does not hold back the
  // finish. The reference must not point into either set, since the first erase would destroy the
  // string that the second needs.
  requested_.erase(id);
  assetBundleIdsToDownload_.erase(id);
  if (assetBundleIdsToDownload_.empty()) OnAssetsFinishedDownloading();
}

}  // namespace Kestrel
