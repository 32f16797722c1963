// How far each of the start-up's downloads has come, by key: -1 not started, 0 started, 1 done. The loading screen
// reads it to decide when to go on.
#pragma once

#include "prelude.h"

namespace Kestrel {

// The names of bundles, of progress keys and of the categories in the table of download priorities.
namespace AssetBundleConsts {
inline constexpr const char *Version3 = "-v3", *Awards = "awards", *Rewards = "rewards";
inline constexpr const char *SharedBundleName = "shared", *TutorialBundleName = "tutorial",
                            *BlocksBundleName = "blocks";
inline constexpr const char* AssetBundles = "AssetBundles";  // The folder of the shipped ones.

// Progress keys.
inline constexpr const char *CrvSdk = "crv-sdk", *BlocksAtlas = "Blocks_Atlas";
inline constexpr const char *ProgressKeySharedBundle = "ab-shared", *ProgressKeyTutorialBundle = "ab-tutorial";
inline constexpr const char *ActivationJourney = "activation-journey", *ClassicConfigProgressKey = "classic_config";
inline constexpr const char* InvisibleHandConfigProgressKey = "invisible_hand_config";
inline constexpr const char* InvisibleHandConfigJourney = "invisible_hand_config_journey";

// Both progress keys and categories.
inline constexpr const char *JourneyJsonLevels = "journey-json-levels", *JourneyAssetBundle = "journey-asset-bundle";
inline constexpr const char* JourneyRewardsBundle = "journey-rewards-bundle";

// Categories.
inline constexpr const char *InvisibleHandConfig = "invisible-hand-config", *ClassicConfigs = "classic-config";
inline constexpr const char *FtueVideos = "ftue-videos", *JourneyVideos = "journey-videos";
inline constexpr const char *GachaBundles = "gacha-asset-bundle", *PuzzleBundles = "puzzle-asset-bundle";
inline constexpr const char *PuzzleGachaConfigs = "puzzle-gacha-configs", *FutureJourneys = "future-journeys";
}  // namespace AssetBundleConsts

class DownloadState : public StaticState<DownloadState> {
 public:
  static constexpr float NotStartedValue = -1;
  static constexpr const char* kTotalKey = "__ALL__";

  static void AddStartingStates();
  // For the return to the loading screen that fetches a new journey.
  static void SetUpdateStates();
  static void UpdateProgress(const std::string& key, float value);

  static const OrderedMap<std::string, float>& GetProgressKvp() { return Get().progress_; }
  static float GetProgressForKey(const std::string& key) { return Get().progress_.ValueOr(key, NotStartedValue); }
  // It may pass 1.
  static float GetTotalProgress() { return GetProgressForKey(kTotalKey); }

 private:
  OrderedMap<std::string, float> progress_;
};

}  // namespace Kestrel
