// The bundles that the game has open, and the rules by which bundles are named. An entry stays when its bundle is
// unloaded: the handle then tests false, and counts as missing.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "prelude.h"
#include "shared/content/download_state.h"
#include "shared/data/enums.h"

namespace Kestrel {

struct AssetBundleState : StaticState<AssetBundleState> {
  using AssetRequest = Task<std::vector<BundleAsset>>;

  // Ignores an empty id and one that is listed.
  static void AddBundleId(const std::string& id);
  static void AddOrSetAwardAssetBundle(const std::string& id, Handle<AssetBundle> bundle);
  // From the first atlas of an award bundle. A failure is logged and gives an empty sprite.
  static Sprite GetSpriteByName(const std::string& assetBundleId, const std::string& spriteName);
  // Every open bundle, whoever opened it.
  static void UnloadBundles() { AssetBundle::UnloadAll(); }

  Handle<AssetBundle> BlocksShippedBundle, TutorialShippedBundle, TutorialOnlineBundle, SharedOnlineBundle;
  AssetRequest TutorialAssetBundleRequest;
  std::vector<std::string> AssetBundleIds;  // Those that the game has asked for.
  std::map<std::string, Handle<AssetBundle>> ShippedBundles;

  // The journey's bundles, by the id that they were opened under.
  std::map<std::string, Handle<AssetBundle>> AwardsAssetBundles;
  std::map<std::string, AssetRequest> AwardsAssetBundleRequests;  // By id + "-online" or "-offline".
  std::map<std::string, bool> JourneyLoadedFromOnlineDictionary;
  AssetLoadTypes JourneyBundleLoadedType = AssetLoadTypes::None;
};

// The folder of the shipped bundles, and the ending of the built-in list's name.
struct GetPlatformStringQry {
  static std::string Execute() { return "Android"; }
};

struct DoesAssetBundleContainVersionStrQry {
  static bool Execute(std::string_view name) { return Contains(name, AssetBundleConsts::Version3); }
};
// With the version suffix.
struct GetValidAssetBundleNameQry {
  static std::string Execute(const std::string& name);
};
struct GetAssetBundleNameForAwardsQry {
  static std::string ReplaceAwardsWithRewards(std::string_view name);
  static std::string ReplaceRewardsWithAwards(std::string_view name);
};
// Between "a-7-b" and "a-07-b". Nothing in the game asks for it.
struct FixAssetBundleIdCmd {
  static std::string Execute(std::string_view id);
  static std::string ExecuteRemoveLeading(std::string_view id);

 private:
  using Rewrite = std::optional<std::string> (*)(const std::string& digits);
  // Rewrites the numbers that stand between two hyphens.
  static std::string RewriteNumbers(std::string_view id, Rewrite rewrite);
};

struct AssetBundleNameVariants {
  explicit AssetBundleNameVariants(const std::string& name);
  virtual ~AssetBundleNameVariants() = default;

  std::string assetBundleName, assetBundleNameWithVersion;

  virtual void Members(JsonMembers& m);
  std::string ToString() const { return ToJsonText(*this); }
};

struct RewardsAssetBundleNameVariants : AssetBundleNameVariants {
  explicit RewardsAssetBundleNameVariants(const std::string& name);

  std::string assetBundleNameWithVersionRewards;

  void Members(JsonMembers& m) override;
};

struct IsBundleCachedQry {
  static bool Execute(const std::string& id);
};
// Opens a downloaded bundle; logs why when it cannot.
struct GetCachedAssetBundleQry {
  static Handle<AssetBundle> Execute(const std::string& id);
};
// An open award bundle under any form of its name. When there is none it is downloaded, for a later call to find.
struct GetCorrectAssetBundleQry {
  static Handle<AssetBundle> Execute(const std::string& id);
};
// A glance at a journey file, before it is parsed. `quiet` keeps the reason out of the log.
struct IsJsonJourneyDataValidQry {
  static bool Execute(const std::string& text, bool quiet = false);
};

// Opens the "shared" bundle from the cache, or else downloads it. Nothing waits for that.
struct LoadCommonAssetBundlesCmd {
  static void ExecuteOnline();
  static void ExecuteOffline();
};

}  // namespace Kestrel
