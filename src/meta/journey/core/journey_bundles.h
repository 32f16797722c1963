// The current journey's two bundles, opened in a fixed chain: the rewards bundle, then the main bundle, then the
// journey's levels file. Each comes from the download cache when it is there, else online from a download, else from
// the copy shipped with the game. Also fetches the bundles of every award set, and the next journey's bundles and
// levels file while the player plays.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct LoadCurrentJourneyRewardsAssetBundles {
  static void Execute(bool calledFromOffline);
};

struct LoadCurrentJourneyAssetBundle {
  static void ExecuteOnline() { Execute(false); }
  static void ExecuteOffline() { Execute(true); }
  static void Execute(bool calledFromOffline);
};

// Fire and forget.
struct DownloadAssetBundlesFromAwardsCmd {
  static void Execute();
};

// Fetches the next saga journey's bundles and levels file whenever the saga's level moves on. One fetch at a time.
class PreloadNextJourneyAssetBundlesCtrl : public Component {
 public:
  float initialDelay = 2;  // Seconds.
  bool isDownloadingJourneyAssetBundle = false, isDownloadingJourneyRewardsAssetBundle = false,
       isDownloadingJourneyJsonFiles = false, isBusyLoading = false;

 private:
  void OnEnable() override;
  void OnSagaJourneyLevelIdxChanged(int sagaJourneyLevelIdx);

  Routine CheckNextJourney();
  Task<> DownloadJourneyAssetBundles(std::string mainBundle, std::string rewardsBundle);
  Task<> DownloadJourneyJsonFiles(int journeyId, std::string url);
};

}  // namespace Kestrel
