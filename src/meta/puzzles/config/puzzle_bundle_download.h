// Keeps the chests' art and the reachable puzzles' pictures on the device: every chest bundle, and the bundles of the
// puzzles up to one tier ahead, re-checked with each new configuration and each new tier. The first time all of them
// are in, the feature's entry points open, and stay open even if a later bundle is missing.
#pragma once

#include "prelude.h"
#include "shared/content/visual_data_bundles.h"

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

// Hands a puzzle's bundle to the scene's piece-image generator, first in line when `forceNext`; nothing without one.
struct QueuePuzzlePiecesCreationCmd {
  static void Execute(const std::string& bundleId, bool forceNext);
};

}  // namespace Kestrel
