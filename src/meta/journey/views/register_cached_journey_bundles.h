// Once the start-up call has completed, registers with the visual data every journey bundle already on the device, so
// that the saga's pages and awards can be drawn without a download: from the download cache, or else from the bundles
// shipped with the game. It downloads nothing.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "prelude.h"

namespace Kestrel {

class RegisterCachedJourneyAssetBundlesVisualDataCtrl : public Component {
 public:
  void RegisterCachedJourneyAssetBundles();
  // Each saga journey's main, rewards and video bundle, in saga order, the empty ones too. None without journeys.
  static std::optional<std::vector<std::string>> GatherAssetBundleIds();

 private:
  void OnEnable() override;

  // One at a time, in order.
  Task<> RegisterBundles(std::vector<std::string> assetBundleIds);
  static Task<> LoadAssetBundle(std::string assetBundleId);
  // Ends once the load has started.
  static Task<> LoadShippedAssetBundle(std::string assetBundleId);
  static void RegisterBundle(const std::string& assetBundleId, Handle<AssetBundle> bundle);
};

}  // namespace Kestrel
