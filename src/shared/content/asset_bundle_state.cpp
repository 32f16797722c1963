/*
 * Finds, opens and requests asset bundles by name, and screens journey files before they are
 * parsed. Award lookups try the forms of a name against `AwardsAssetBundles`; a miss queues a
 * download whose completion stores the bundle there, so a later call can succeed where the first
 * gave null. The shared bundle goes its own way through `LoadCommonBundles`, from the cache if it
 * can be opened and from the queue if not. The naming helpers are plain text rewrites without
 * state.
 */
#include "shared/content/asset_bundle_state.h"

#include "kit/bundles/asset_bundle_manager.h"
#include "kit/core/sdk.h"
#include "shared/content/download_orchestrator.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

using namespace AssetBundleConsts;

void LogSharedBundleFailure(const std::string& reason) {
  ZentrioLogger::LogError("[JQ][LoadCommonAssetBundlesCmd][OnAssetBundleDownloadFailed] -> " + reason);
}

void OpenSharedBundle() {
  AssetBundleState::Get().SharedOnlineBundle = GetCachedAssetBundleQry::Execute(SharedBundleName);
}

// A null request means that the queue refused a duplicate, so nothing is subscribed. Otherwise the
// listeners are in time although they are added after queuing, because a download waits a frame
// before it starts.
void DownloadSharedBundle(HttpReqDuplicateStrategies strategy) {
  const auto request = AddAssetBundleToQueueCmd::Execute(SharedBundleName, std::numeric_limits<int>::max(), strategy);
  if (!request) return LogSharedBundleFailure(std::string("Request already exists ") + SharedBundleName);
  request->OnComplete.Subscribe(WholeRun(), OpenSharedBundle);
  request->OnFailed.Subscribe(WholeRun(), LogSharedBundleFailure);
}

Task<> LoadCommonBundles(HttpReqDuplicateStrategies strategy) {
  co_await NextFrame();
  // `shared` refers to the state's own field, so the second test sees what `OpenSharedBundle` has
  // just stored. A cached bundle that fails to open leaves it null and is downloaded after all.
  if (const auto& shared = AssetBundleState::Get().SharedOnlineBundle; !shared) {
    DownloadState::UpdateProgress(ProgressKeySharedBundle, 0);
    AssetBundleState::AddBundleId(SharedBundleName);
    if (IsBundleCachedQry::Execute(SharedBundleName)) OpenSharedBundle();
    if (!shared) DownloadSharedBundle(strategy);
    // Counts as finished once the request is made, since this progress does not wait for the
    // download itself.
    DownloadState::UpdateProgress(ProgressKeySharedBundle, 1);
  }
  DownloadState::UpdateProgress(ProgressKeyTutorialBundle, 1);
}

}  // namespace

void AssetBundleState::AddBundleId(const std::string& id) {
  auto& ids = Get().AssetBundleIds;
  if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

// A null bundle changes nothing, so a failed open leaves the earlier entry in place.
void AssetBundleState::AddOrSetAwardAssetBundle(const std::string& id, Handle<AssetBundle> bundle) {
  if (!bundle) return;
  VisualDataAssetBundleState::AddBundle(id, bundle);
  Get().AwardsAssetBundles[id] = bundle;
}

Sprite AssetBundleState::GetSpriteByName(const std::string& assetBundleId, const std::string& spriteName) {
  const auto fail = [](const std::string& reason) {
    ZentrioLogger::LogError("[JQ][AssetBundleState][GetSpriteByName] -> " + reason);
    return Sprite();
  };
  if (assetBundleId.empty()) return fail("assetBundleId IsNullOrEmpty");
  if (spriteName.empty()) return fail("spriteName IsNullOrEmpty");
  const auto bundle = GetCorrectAssetBundleQry::Execute(assetBundleId);
  if (!bundle) return fail("assetBundleId: " + assetBundleId + ", bundle is null");

  std::vector<BundleAsset> assets;
  try {
    assets = bundle->LoadAllAssets();
  } catch (const std::exception&) {
    return fail("assetBundleId: " + assetBundleId + ", spriteAtlases is null");
  }
  // Assets without an atlas are passed over, and later atlases are not searched when the first
  // lacks the sprite.
  const auto first = std::find_if(assets.begin(), assets.end(), [](auto& asset) { return asset.atlas != nullptr; });
  if (first == assets.end()) return fail("assetBundleId: " + assetBundleId + ", spriteAtlases is empty");
  if (Sprite sprite = first->atlas->Find(spriteName)) return sprite;
  return fail("sprite is null for spriteName: " + spriteName + " in assetBundleId: " + assetBundleId);
}

std::string GetValidAssetBundleNameQry::Execute(const std::string& name) {
  return DoesAssetBundleContainVersionStrQry::Execute(name) ? name : name + Version3;
}

std::string GetAssetBundleNameForAwardsQry::ReplaceAwardsWithRewards(std::string_view name) {
  return Replace(name, Awards, Rewards);
}

std::string GetAssetBundleNameForAwardsQry::ReplaceRewardsWithAwards(std::string_view name) {
  return Replace(name, Rewards, Awards);
}

// A hyphen serves one rewritten number only.
std::string FixAssetBundleIdCmd::RewriteNumbers(std::string_view id, Rewrite rewrite) {
  std::vector<std::string> parts = Split(id, "-");
  // The first and last parts are left alone, having a hyphen on one side only. The extra `i++`
  // skips the part after a rewritten number: with `Execute`, "a-7-8-b" becomes "a-07-8-b".
  for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
    if (parts[i].empty() || parts[i].find_first_not_of("0123456789") != std::string::npos) continue;
    if (const auto rewritten = rewrite(parts[i])) parts[i++] = *rewritten;
  }
  return Join(parts, "-");
}

// One digit gains a zero, as in "a-7-b" to "a-07-b". Two digits count as rewritten though they
// stay the same, so "a-12-3-b" keeps its 3; three or more are left alone.
std::string FixAssetBundleIdCmd::Execute(std::string_view id) {
  return RewriteNumbers(id, [](const std::string& digits) {
    return digits.size() <= 2 ? std::optional(fmt::format("{:0>2}", digits)) : std::nullopt;
  });
}

// Takes off one zero per number: "a-007-b" becomes "a-07-b", and a lone "0" stays.
std::string FixAssetBundleIdCmd::ExecuteRemoveLeading(std::string_view id) {
  return RewriteNumbers(id, [](const std::string& digits) {
    return digits.size() >= 2 && digits[0] == '0' ? std::optional(digits.substr(1)) : std::nullopt;
  });
}

AssetBundleNameVariants::AssetBundleNameVariants(const std::string& name)
    : assetBundleName(name), assetBundleNameWithVersion(GetValidAssetBundleNameQry::Execute(name)) {}

void AssetBundleNameVariants::Members(JsonMembers& m) { JSON_FIELDS(m, assetBundleName, assetBundleNameWithVersion); }

// The base constructor runs first, so the versioned name is ready for the replacement here.
RewardsAssetBundleNameVariants::RewardsAssetBundleNameVariants(const std::string& name)
    : AssetBundleNameVariants(name),
      assetBundleNameWithVersionRewards(Replace(assetBundleNameWithVersion, Awards, Rewards)) {}

void RewardsAssetBundleNameVariants::Members(JsonMembers& m) {
  AssetBundleNameVariants::Members(m);
  JSON_FIELDS(m, assetBundleNameWithVersionRewards);
}

bool IsBundleCachedQry::Execute(const std::string& id) { return Corvane::SDK::AssetBundles().IsBundleCached(id); }

Handle<AssetBundle> GetCachedAssetBundleQry::Execute(const std::string& id) {
  Corvane::AssetBundleManager& bundles = Corvane::SDK::AssetBundles();
  // A failure outranks the cache: a bundle marked as failed is not opened even if it is cached.
  const bool failed = bundles.IsBundleFailed(id);
  if (!failed && bundles.IsBundleCached(id)) return bundles.LoadCachedAssetBundle(id);
  ZentrioLogger::LogError(
      fmt::format("[JQ][GetCachedAssetBundleQry][Execute] -> Bundle {} is {}. ", id, failed ? "failed" : "not Cached"));
  return nullptr;
}

Handle<AssetBundle> GetCorrectAssetBundleQry::Execute(const std::string& id) {
  const bool isAwards = Contains(id, Awards);
  const std::string awards = isAwards ? id : GetAssetBundleNameForAwardsQry::ReplaceRewardsWithAwards(id);
  const std::string rewards = isAwards ? GetAssetBundleNameForAwardsQry::ReplaceAwardsWithRewards(id) : id;
  // The awards form of the id is tried first, then rewards with the version, rewards without it,
  // and awards with the version. An entry whose bundle was unloaded is passed over.
  const auto& open = AssetBundleState::Get().AwardsAssetBundles;
  for (const std::string& variant :
       {awards, GetValidAssetBundleNameQry::Execute(rewards), rewards, GetValidAssetBundleNameQry::Execute(awards)})
    if (const auto found = open.find(variant); found != open.end() && found->second) return found->second;

  ZentrioLogger::LogError("[JQ][AssetBundleState][GetCorrectAssetBundle] -> cant find asset bundle for " + id);
  // Asks for the id as given, at priority 0. A null request means that the queue knows the source
  // already, and no second listener is added.
  if (const auto request = AddAssetBundleToQueueCmd::Execute(id, 0))
    request->OnComplete.Subscribe(WholeRun(), [](const std::string& downloaded) {
      AssetBundleState::AddOrSetAwardAssetBundle(downloaded, GetCachedAssetBundleQry::Execute(downloaded));
    });
  return nullptr;
}

bool IsJsonJourneyDataValidQry::Execute(const std::string& text, bool quiet) {
  const auto refuse = [quiet](const std::string& reason, LogContext context = LogContext::IsJsonJourneyDataValidQry) {
    if (!quiet) ZentrioLogger::LogError(reason, context);
    return false;
  };
  if (text.empty()) return refuse("[JQ][IsJsonJourneyDataValidQry] -> string.IsNullOrEmpty(response)", {});
  if (Contains(text, "_thumbnailUri") && Contains(text, "_journeyImagesData")) return refuse(" -> Old JSON structure");
  if (text[0] != '{') return refuse(" -> Not valid JSON! -> " + text);
  if (Contains(text, "levels")) return true;
  // The result is dropped so that a short text can log a second reason: the 7 characters of
  // {"a":1} give both messages.
  refuse(" -> No Levels in the JSON");
  if (text.size() <= 19) refuse("[JQ][IsJsonJourneyDataValidQry] -> JSON might be empty: " + text, {});
  return false;
}

void LoadCommonAssetBundlesCmd::ExecuteOnline() {
  ZentrioLogger::Log("[QAV-2669][LoadCommonAssetBundlesCmd][ExecuteOnline]");
  // The offline request went to the address of the old list.
  LoadCommonBundles(HttpReqDuplicateStrategies::Replace);
}

void LoadCommonAssetBundlesCmd::ExecuteOffline() {
  ZentrioLogger::Log("[QAV-2669][LoadCommonAssetBundlesCmd][ExecuteOffline]");
  LoadCommonBundles(HttpReqDuplicateStrategies::None);
}

}  // namespace Kestrel
