/*
 * Opens the bundles in the platform's folder of the game's resources and keeps their handles in
 * AssetBundleState. A request for a journey's bundle goes through LoadShippedBundleQry, which
 * shares one handle per name and answers through one of two callbacks. SpriteAtlasCtrl serves
 * atlases by tag: a tag already bound in LateAtlases is answered at once, and another starts a
 * routine that binds the atlases of a bundle and then answers. When it starts, it also reads the
 * tutorial's record into TutorialState.
 */
#include "shared/content/shipped_bundles.h"

#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "gameplay/session/tutorial_state.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

using namespace AssetBundleConsts;

Files::Path ShippedFolder() { return Resources::Path(AssetBundles) / GetPlatformStringQry::Execute(); }

Handle<AssetBundle> OpenCommonBundle(const char* name) {
  const auto bundle = AssetBundle::LoadFromFile(ShippedFolder() / name);
  if (!bundle) ZentrioLogger::LogError(fmt::format("[JQ][SpriteAtlasCtrl] Error Loading Asset Bundle: {}", name));
  return bundle;
}

// Atlases are bound under their asset names. Emplace leaves a name that is already bound, so an
// atlas in use is not replaced when a later bundle has one of the same name.
void BindAtlasesOf(const AssetBundle& bundle) {
  try {
    for (const BundleAsset& asset : bundle.LoadAllAssets())
      if (asset.atlas) LateAtlases::Get().bound.emplace(asset.name, asset.atlas);
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format(" -> {}: {}", bundle.name, error.what()), LogContext::SpriteAtlasCtrl);
  }
}

// True means that the tag is bound, even when there is no answer to call, as in the request that
// OnStart makes.
bool AnswerIfBound(const std::string& tag, const LateAtlases::Answer& answer) {
  const auto& bound = LateAtlases::Get().bound;
  if (bound.contains(tag) && answer) answer(bound.at(tag));
  return bound.contains(tag);
}

}  // namespace

std::filesystem::path GetShippedBundlePathQry::Execute(std::string_view name) {
  return Files::Child(ShippedFolder() / "OfflineJourney", name);
}

bool HasShippedBundleQry::Execute(std::string_view name) {
  // The segment check comes first because the path query throws for a name that fails it; here
  // such a name just counts as not shipped.
  return IsPlainSegment(name) && Files::Exists(GetShippedBundlePathQry::Execute(name));
}

bool HasShippedBundleLoadedQry::Execute(const std::string& bundleId) {
  return static_cast<bool>(LoadShippedBundleQry::GetShippedBundle(GetValidAssetBundleNameQry::Execute(bundleId)));
}

Handle<AssetBundle> LoadShippedBundleQry::GetShippedBundle(const std::string& name) {
  const auto& open = AssetBundleState::Get().ShippedBundles;
  return open.contains(name) ? open.at(name) : nullptr;
}

Task<> LoadShippedBundleQry::Execute(std::string name, std::function<void(Handle<AssetBundle>)> onSuccess,
                                     std::function<void(const std::string&)> onFailure) {
  constexpr auto kContext = LogContext::LoadShippedBundleQry;
  ZentrioLogger::Log(fmt::format(" -> {}{}", name, GetShippedBundle(name) ? " already loaded." : ""), kContext);
  if (!GetShippedBundle(name)) co_await NextFrame();

  // Opening takes no time, so of the requests that waited together the first opens it and the others find it.
  const bool isShipped = HasShippedBundleQry::Execute(name);
  // Looked up again because another request may have opened the bundle during the wait. A failed
  // open leaves an empty handle under the name, which reads as not open, so a later request tries
  // the file again.
  if (!GetShippedBundle(name) && isShipped)
    AssetBundleState::Get().ShippedBundles[name] = AssetBundle::LoadFromFile(GetShippedBundlePathQry::Execute(name));

  if (const auto bundle = GetShippedBundle(name)) {
    if (onSuccess) onSuccess(bundle);
    co_return;
  }
  // DataProcessingError means that the file is there but did not open, ConnectionError that no
  // such bundle is shipped.
  const std::string error = fmt::format("Cant load Streaming asset bundle for {} {}", name,
                                        isShipped ? "DataProcessingError" : "ConnectionError");
  ZentrioLogger::LogError(" -> " + error, kContext);
  if (onFailure) onFailure(error);
}

void SpriteAtlasCtrl::OnEnable() { Listen(this, LateAtlases::Get().OnRequested, &SpriteAtlasCtrl::OnAtlasRequested); }

void SpriteAtlasCtrl::OnStart() {
  LoadTutorialBundle();
  OnAtlasRequested(BlocksAtlas, nullptr);
}

void SpriteAtlasCtrl::OnAtlasRequested(const std::string& tag, const LateAtlases::Answer& answer) {
  if (!AnswerIfBound(tag, answer)) LoadAtlas(tag, answer);
}

Routine SpriteAtlasCtrl::LoadAtlas(std::string tag, LateAtlases::Answer answer) {
  AssetBundleState& state = AssetBundleState::Get();
  if (tag == BlocksAtlas) {
    DownloadState::UpdateProgress(BlocksAtlas, 0);
    co_await NextFrame();
    state.BlocksShippedBundle = OpenCommonBundle(BlocksBundleName);
    if (state.BlocksShippedBundle) {
      BindAtlasesOf(*state.BlocksShippedBundle);
      state.BlocksShippedBundle->Unload();
    }
    // Even after a failure, so that the loading screen goes on.
    DownloadState::UpdateProgress(BlocksAtlas, 1);
    // Once answered, the callback is dropped, or the last line of this routine would call it a
    // second time.
    if (AnswerIfBound(tag, answer)) answer = nullptr;
  }

  // The blocks tag comes here too, so the shared atlases get bound even if no other tag is
  // requested. The wait has no limit: a tag that is still unbound gets no answer before the shared
  // bundle is there.
  co_await Until([&state] { return static_cast<bool>(state.SharedOnlineBundle); });
  BindAtlasesOf(*state.SharedOnlineBundle);
  AnswerIfBound(tag, answer);
}

Routine SpriteAtlasCtrl::LoadTutorialBundle() {
  AssetBundleState& state = AssetBundleState::Get();
  state.TutorialShippedBundle = OpenCommonBundle(TutorialBundleName);
  if (!state.TutorialShippedBundle) {
    ZentrioLogger::Log(" _tutorialBundle is null", LogContext::SpriteAtlasCtrl);
    co_return;
  }

  state.TutorialOnlineBundle = state.TutorialShippedBundle;
  state.TutorialAssetBundleRequest = state.TutorialOnlineBundle->LoadAllAssetsAsync();
  try {
    // Takes the first asset that has a record and ignores the rest. If reading it throws, the
    // assignment does not happen and the tutorial keeps the model it had.
    for (const BundleAsset& asset : co_await state.TutorialAssetBundleRequest) {
      if (!asset.record) continue;
      TutorialState::Get().CurrentTutorialDataModel = ReadTutorialDataModel(*asset.record);
      break;
    }
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(error.what(), LogContext::SpriteAtlasCtrl);
  }
}

}  // namespace Kestrel
