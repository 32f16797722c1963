// Keeps the chests' art and the reachable puzzles' pictures on the device: every chest bundle, and the bundles of the
// puzzles up to one tier ahead, re-checked with each new configuration and each new tier. The first time all of them
// are in, the feature's entry points open, and stay open even if a later bundle is missing.
#pragma once

#include "gameplay/presentation/visual_data_bundles.h"
#include "prelude.h"

namespace Kestrel {

class VisualDataAssetBundleDownloadIQPuzzleCtrl : public VisualDataAssetBundleDownloadCtrl {
 public:
  // A configuration that names no bundle has all of them at once.
  void TryInvokeActionResponse() override;

 protected:
  void SubscribeActions() override;
  void UnsubscribeActions() override;
  bool IsActionInvokedValid() override;
  void OnAssetsFinishedDownloading() override;
  std::vector<std::string> GatherAssetBundleIds() override;

 private:
  static void GatherGachaBundleIds(std::vector<std::string>& ids);
  static void GatherPuzzleBundleIds(std::vector<std::string>& ids);
};

}  // namespace Kestrel
