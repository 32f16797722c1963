/*
 * Walks through the saga's bundle ids once the server's start-up flag turns true, and hands each
 * bundle found on the device to the visual data. The ids are gathered first and then worked
 * through by a coroutine, which looks in the cache before the shipped files. Both ways end in
 * RegisterBundle.
 */
#include "meta/journey/views/register_cached_journey_bundles.h"

#include "meta/journey/saga/saga_state.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/game_server_state.h"
#include "shared/content/shipped_bundles.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/services/logger.h"

namespace Kestrel {

void RegisterCachedJourneyAssetBundlesVisualDataCtrl::OnEnable() {
  // Only a change is heard, never the value the flag already has.
  Listen(this, GameServerState::Get().GameServerInitCompleted.ValueChanged, [this] {
    // The flag may also change to false, which must not start a registration.
    if (GameServerState::Get().GameServerInitCompleted.GetValue()) RegisterCachedJourneyAssetBundles();
  });
}

void RegisterCachedJourneyAssetBundlesVisualDataCtrl::RegisterCachedJourneyAssetBundles() {
  // The task is not awaited, so the list is moved into the coroutine, which owns it for as long as
  // it runs.
  if (auto ids = GatherAssetBundleIds(); ids && !ids->empty()) RegisterBundles(std::move(*ids));
}

// Only null journeys are left out; empty ids are dropped later, in RegisterBundles.
std::optional<std::vector<std::string>> RegisterCachedJourneyAssetBundlesVisualDataCtrl::GatherAssetBundleIds() {
  const auto journeys = SagaState::GetAllJourneys();
  if (!journeys) return std::nullopt;
  std::vector<std::string> ids;
  for (const auto& journey : *journeys)
    if (journey)
      ids.insert(ids.end(), {journey->assetBundleMain, journey->assetBundleRewards, journey->assetBundleVideo});
  return ids;
}

Task<> RegisterCachedJourneyAssetBundlesVisualDataCtrl::RegisterBundles(std::vector<std::string> assetBundleIds) {
  for (const std::string& id : assetBundleIds)
    if (!id.empty()) co_await LoadAssetBundle(id);
}

Task<> RegisterCachedJourneyAssetBundlesVisualDataCtrl::LoadAssetBundle(std::string assetBundleId) {
  if (!IsBundleCachedQry::Execute(assetBundleId)) co_return co_await LoadShippedAssetBundle(assetBundleId);
  // Gives up control briefly before each cached bundle, so a long list is not read in one stretch.
  co_await Seconds(0.001);
  RegisterBundle(assetBundleId, GetCachedAssetBundleQry::Execute(assetBundleId));
}

Task<> RegisterCachedJourneyAssetBundlesVisualDataCtrl::LoadShippedAssetBundle(std::string assetBundleId) {
  // The id is tried under two file names, the plain versioned one first. With neither shipped, the
  // coroutine ends without an error.
  const RewardsAssetBundleNameVariants names(assetBundleId);
  std::string name;
  if (HasShippedBundleQry::Execute(names.assetBundleNameWithVersion))
    name = names.assetBundleNameWithVersion;
  else if (HasShippedBundleQry::Execute(names.assetBundleNameWithVersionRewards))
    name = names.assetBundleNameWithVersionRewards;
  else
    co_return;
  // Registered under the id asked for, whichever file it came from.
  LoadShippedBundleQry::Execute(
      name, [assetBundleId](Handle<AssetBundle> bundle) { RegisterBundle(assetBundleId, bundle); },
      [](const std::string& error) {
        ZentrioLogger::LogError("[JQ][RegisterCachedJourneyAssetBundlesVisualDataCtrl][LoadShippedBundleQry] -> " +
                                error);
      });
}

void RegisterCachedJourneyAssetBundlesVisualDataCtrl::RegisterBundle(const std::string& assetBundleId,
                                                                     Handle<AssetBundle> bundle) {
  // Both sources pass through here, so a bundle that could not be opened is dropped in one place.
  if (bundle) VisualDataAssetBundleState::AddBundle(assetBundleId, bundle);
}

}  // namespace Kestrel
