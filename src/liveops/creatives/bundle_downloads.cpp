/*
 * Turns a creative's manifest and bundle addresses into a file whose pop-up can be loaded, through
 * downloaders that wrap one another. The runtime cache answers by bundle address; on a miss the
 * manifest gives a name and hash, which then pick the bundle from the device's folder or the
 * network. The manifest-caching proxy tests both before it remembers or passes them on, because
 * the name becomes part of a path. A file stays shared until its unload finds no user, and only
 * then leaves the cache.
 */
#include "liveops/creatives/bundle_downloads.h"

#include "engine/assets/asset_bundle.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/net/http.h"
#include "engine/net/uri.h"

namespace Corvane::LiveOps {
namespace {

bool IsFetchable(std::string_view url) {
  const auto uri = Uri::Parse(url);
  return uri && uri->IsHttp();
}

}  // namespace

// The second test catches what escaping hides: "a%2Fb" unescapes to "a/b", which is two segments.
bool IsSafeBundleName(std::string_view name) {
  // The name may reach an address or a file name, escaped or not.
  return IsPlainSegment(name) && IsPlainSegment(UnescapeUriData(name));
}

bool IsBundleHash(std::string_view hash) {
  // The character is taken as unsigned because isxdigit is undefined for most negative values,
  // which a plain char can have. Both letter cases pass.
  return hash.size() == 32 && std::ranges::all_of(hash, [](unsigned char c) { return std::isxdigit(c); });
}

Task<std::shared_ptr<AssetBundleWebRequest>> AssetBundleDownloader::SendAsync(std::string url) {
  while (true) {
    const HttpResponse response =
        co_await Http::Get().Send({.url = url, .timeout = kTimeout, .sizeLimit = kSizeLimit}).Response();
    if (response.Result() == HttpResult::Success)
      co_return std::make_shared<AssetBundleWebRequest>(AssetBundleWebRequest{response.body});
    logger_->Log(fmt::format("[CRVLiveOps][AssetBundles] WebRequest failed with error code: {}", response.status));
    if (!ShouldLoop()) co_return nullptr;
    co_await RealSeconds(kRetryDelay);
  }
}

Task<std::shared_ptr<AssetBundleWebRequest>> AssetBundleDownloader::SendCachedAsync(std::string url, std::string hash,
                                                                                    std::string name) {
  const std::filesystem::path folder = DataDirectory::Cache() / "LiveOps" / "Bundles";
  // Bundle and stamp share one name in two folders, so one version is kept per name and a new hash
  // overwrites the old one.
  const std::filesystem::path file = Files::Child(folder, name), stamp = Files::Child(folder / "hashes", name);
  hash = ToLower(hash);
  // A missing stamp equals no hash, and a matching stamp whose bundle cannot be read falls through
  // as well, so both cases go to the network.
  if (Files::Read(stamp) == hash)
    if (auto archive = Files::Read(file))
      co_return std::make_shared<AssetBundleWebRequest>(AssetBundleWebRequest{std::move(*archive)});
  auto request = co_await SendAsync(url);
  if (!request) co_return request;
  try {
    // Verified before anything is written, so that a damaged archive leaves the earlier bundle and
    // its stamp as they were.
    AssetBundle::Verify(request->Archive);
    Files::CreateFolder(stamp.parent_path());
    Files::Write(file, request->Archive);
    // The stamp goes last: if writing the archive throws, the new hash is not recorded and the
    // next request for it misses the cache.
    Files::Write(stamp, hash);
  } catch (const std::runtime_error& error) {
    // Not kept: the bundle fails when it is opened, and the next request asks the network again.
    logger_->LogError(fmt::format("[CRVLiveOps][AssetBundles] Bundle not cached {}: {}", name, error.what()));
  }
  co_return request;
}

void ManifestCache::Members(JsonMembers& m) {
  m("asset_bundle_name", AssetBundleName);
  m("asset_bundle_hash", AssetBundleHash);
}

void CachedManifests::Members(JsonMembers& m) { m("cached_manifests", CachedManifestsDictionary); }

ManifestCachingAssetBundleDownloaderProxy::ManifestCachingAssetBundleDownloaderProxy(
    std::shared_ptr<IAssetBundleDownloader> inner, std::shared_ptr<ILiveOpsLogger> logger,
    std::shared_ptr<IDataCache<CachedManifests>> cache)
    : inner_(std::move(inner)), logger_(std::move(logger)), cache_(std::move(cache)) {
  for (auto& [url, manifest] : cache_->LoadData().CachedManifestsDictionary) {
    // Stored entries pass the same tests as fresh ones. A refused entry is only left out of the
    // table in memory; the next CacheData call hands over the table without it.
    if (IsSafeBundleName(manifest.AssetBundleName) && IsBundleHash(manifest.AssetBundleHash))
      cachedManifests_.CachedManifestsDictionary.insert_or_assign(url, manifest);
    else
      logger_->LogError(fmt::format("[CRVLiveOps][AssetBundles] Cached manifest refused {}", url));
  }
}

Task<AssetBundleInformation> ManifestCachingAssetBundleDownloaderProxy::LoadAssetBundleInformationAsync(
    std::string manifestUrl) {
  if (!IsFetchable(manifestUrl)) {
    logger_->LogError(fmt::format("[CRVLiveOps][AssetBundles] Manifest address refused {}", manifestUrl));
    co_return AssetBundleInformation{};
  }
  // An entry does not expire: a known address gives the same name and hash again without a
  // request, so a new bundle version needs a new manifest address.
  if (const ManifestCache* cached = cachedManifests_.CachedManifestsDictionary.Find(manifestUrl)) {
    logger_->Log(fmt::format("[CRVLiveOps][AssetBundles] Manifest loaded from cache {}", manifestUrl));
    co_return AssetBundleInformation{cached->AssetBundleName, cached->AssetBundleHash};
  }
  AssetBundleInformation information = co_await inner_->LoadAssetBundleInformationAsync(manifestUrl);
  if (!information.Name) co_return information;
  if (!IsSafeBundleName(*information.Name) || !IsBundleHash(information.Hash)) {
    logger_->LogError(fmt::format("[CRVLiveOps][AssetBundles] Manifest refused {}", manifestUrl));
    co_return AssetBundleInformation{};
  }
  information.Hash = ToLower(information.Hash);
  cachedManifests_.CachedManifestsDictionary.insert_or_assign(manifestUrl,
                                                              ManifestCache{*information.Name, information.Hash});
  cache_->CacheData(cachedManifests_);
  logger_->Log(fmt::format("[CRVLiveOps][AssetBundles] Manifest cached {}", manifestUrl));
  co_return information;
}

Task<std::shared_ptr<AssetBundleWebRequest>> ManifestCachingAssetBundleDownloaderProxy::DownloadAssetBundleAsync(
    std::string url, std::string hash, std::string name) {
  if (!IsFetchable(url) || !IsSafeBundleName(name) || !IsBundleHash(hash)) {
    logger_->LogError(fmt::format("[CRVLiveOps][AssetBundles] Bundle refused {}", url));
    co_return nullptr;
  }
  co_return co_await inner_->DownloadAssetBundleAsync(std::move(url), std::move(hash), std::move(name));
}

}  // namespace Corvane::LiveOps

namespace Corvane::LiveOps {

bool CompositeLiveOpsFilesInUse::IsFileUsed(const ILiveOpsFile& file) const {
  return std::ranges::any_of(members_, [&file](const auto& member) {
    const auto held = member.lock();
    return held && held->IsFileUsed(file);
  });
}

Task<PopupTemplate> BaseLiveOpsFile::LoadAsync(std::string popupName) {
  if (loaded_) {
    Engine::Log::Warning("Try load loaded AssetBundle {}", popupName);
    return CompletedTask(PopupTemplate{});
  }
  // Set before the load runs, so a second call during it gets the empty template too. A load that
  // fails leaves the flag set, and only Unload makes another attempt possible.
  loaded_ = true;
  return LoadInternalAsync(std::move(popupName));
}

void BaseLiveOpsFile::Unload() {
  if (!loaded_) {
    Engine::Log::Warning("Try to unload unloaded AssetBundle");
    return;
  }
  loaded_ = false;
  UnLoadInternal();
}

Task<PopupTemplate> AssetBundleLiveOpsFile::LoadInternalAsync(std::string popupName) {
  if (!bundle_) bundle_ = AssetBundle::Open(request_->Archive);
  // Unload may empty the member while the assets load, so the rest works on its own handle.
  const Handle<AssetBundle> bundle = bundle_;
  const std::vector<BundleAsset> assets = co_await bundle->LoadAllAssetsAsync();
  // The assets serve only to check the record; the template carries just the bundle and the name.
  // On a throw the bundle stays open until Unload.
  if (std::ranges::none_of(assets, [&](const BundleAsset& asset) { return asset.record && asset.name == popupName; }))
    throw BadData(fmt::format("The bundle {} has no pop-up {}", bundle->name, popupName));
  co_return PopupTemplate{bundle, popupName};
}

void AssetBundleLiveOpsFile::UnLoadInternal() {
  // The handle is empty when Open threw: the file counts as loaded then, though no bundle was
  // kept.
  if (bundle_) bundle_->Unload();
  bundle_ = nullptr;
}

Task<PopupTemplate> CachedLiveOpsFile::LoadAsync(std::string popupName) {
  // The file counts as loaded as soon as its first load starts, so later callers get the kept
  // task, even one that failed. If "a" was asked for first, a request for "b" still gets the
  // template of "a".
  if (!file_->Loaded() || !kept_) kept_ = file_->LoadAsync(std::move(popupName));
  return kept_;
}

void CachedLiveOpsFile::Unload() {
  if (filesInUse_->IsFileUsed(*this)) return;
  kept_ = {};
  // The cache gives up its share of this object here, so the caller must hold one of its own until
  // the last line has run. The next download of the address then creates a fresh file.
  cache_.RemoveCache(*this);
  file_->Unload();
}

Task<std::shared_ptr<ILiveOpsFile>> LiveOpsQueuedDownloader::DownloadFileAsync(DownloadFileModel model) {
  // The queue compares pointers, so two requests with equal models still have separate turns.
  const auto turn = std::make_shared<const DownloadFileModel>(model);
  queue_.push_back(turn);
  while (queue_.front() != turn) co_await NextFrame();
  std::shared_ptr<ILiveOpsFile> file;
  // Everything is caught because the turn must be popped: left at the front, it would keep every
  // later request waiting forever.
  try {
    file = co_await inner_->DownloadFileAsync(model);
  } catch (...) {
    // What the server sent is at fault, not the game.
    logger_->LogError(Describe(std::current_exception()));
  }
  if (!file)
    logger_->LogError(
        fmt::format("[CRVLiveOps][DownloadFileModel] Failed to download DownloadFileModel {}",
                    model.DownloadAssetBundleModel ? model.DownloadAssetBundleModel->AssetBundleUrl : ""));
  queue_.pop_front();
  co_return file;
}

Task<std::shared_ptr<ILiveOpsFile>> CompositeDownloader::DownloadFileAsync(DownloadFileModel model) {
  const auto downloaders = downloaders_;
  for (const auto& downloader : downloaders)
    if (auto file = co_await downloader->DownloadFileAsync(model)) co_return file;
  co_return nullptr;
}

Task<std::shared_ptr<ILiveOpsFile>> RuntimeCacheDownloader::DownloadFileAsync(DownloadFileModel model) {
  const std::string url = model.DownloadAssetBundleModel ? model.DownloadAssetBundleModel->AssetBundleUrl : "";
  if (const auto* file = cache_.Find(url)) {
    logger_->Log(fmt::format("[CRVLiveOps][Files] Load cache ({})", url));
    co_return *file;
  }
  logger_->Log(fmt::format("[CRVLiveOps][Files] Not found cache ({})", url));
  // The address is looked up before this wait and stored after it, so sharing one file relies on
  // requests not overlapping, as behind LiveOpsQueuedDownloader.
  auto inner = co_await inner_->DownloadFileAsync(std::move(model));
  if (!inner) co_return nullptr;
  logger_->Log(fmt::format("[CRVLiveOps][Files] Create cache ({})", url));
  auto file = std::make_shared<CachedLiveOpsFile>(std::move(inner), filesInUse_, *this);
  cache_.insert_or_assign(url, file);
  co_return file;
}

void RuntimeCacheDownloader::RemoveCache(const ILiveOpsFile& file) {
  for (const auto& [url, held] : cache_)
    if (held.get() == &file) {
      // Copied because erase destroys the key that url refers to; the loop must end there too, as
      // its iterator is gone.
      const std::string removed = url;
      logger_->Log(fmt::format("[CRVLiveOps][Files] Remove cache ({})", removed));
      cache_.erase(removed);
      return;
    }
}

// The runtime cache stands outermost, so a hit spares the manifest request as well as the bundle.
LiveOpsCompositeDownloader::LiveOpsCompositeDownloader(std::shared_ptr<ILiveOpsLogger> logger,
                                                       std::shared_ptr<const ILiveOpsFilesInUse> filesInUse,
                                                       std::shared_ptr<IAssetBundleDownloader> downloader)
    : CompositeDownloader({std::make_shared<RuntimeCacheDownloader>(
          std::make_shared<FileModelAssetBundleDownloader>(std::move(downloader)), std::move(logger),
          std::move(filesInUse))}) {}

Task<std::shared_ptr<ILiveOpsFile>> FileModelAssetBundleDownloader::DownloadFileAsync(DownloadFileModel model) {
  if (!model.DownloadAssetBundleModel) throw BadData("The file has no \"asset_bundle\"");
  const DownloadAssetBundleModel bundle = *model.DownloadAssetBundleModel;
  const auto downloader = downloader_;
  const AssetBundleInformation information =
      co_await downloader->LoadAssetBundleInformationAsync(bundle.AssetBundleManifestUrl);
  if (!information.Name) co_return nullptr;
  auto request =
      co_await downloader->DownloadAssetBundleAsync(bundle.AssetBundleUrl, information.Hash, *information.Name);
  if (!request) co_return nullptr;
  co_return std::make_shared<AssetBundleLiveOpsFile>(std::move(request));
}

namespace {

struct ManifestEntry {
  std::string name, hash;

  void Members(JsonMembers& m) {
    m("name", name, JsonFlags::Required);
    m("hash", hash, JsonFlags::Required);
  }
};

struct ManifestRecord {
  std::vector<ManifestEntry> bundles;

  void Members(JsonMembers& m) { m("bundles", bundles, JsonFlags::Required); }
};

}  // namespace

Task<AssetBundleInformation> LiveOpsAssetBundleDownloader::LoadAssetBundleInformationAsync(std::string manifestUrl) {
  const auto request = co_await downloader_->SendAsync(manifestUrl);
  if (!request) co_return AssetBundleInformation{};
  const Handle<AssetBundle> manifest = AssetBundle::Open(request->Archive);
  std::optional<ManifestRecord> record;
  // The manifest bundle is closed on both ways out, before the error goes on or the record is
  // used.
  try {
    for (const BundleAsset& asset : co_await manifest->LoadAllAssetsAsync())
      if (asset.record && asset.name == AssetBundle::kManifestRecord) record = FromJson<ManifestRecord>(*asset.record);
  } catch (...) {
    if (manifest) manifest->Unload();
    throw;
  }
  if (manifest) manifest->Unload();
  // Of the entries "a" and "b" only "a" is used. Its hash is not looked at here; the caching proxy
  // tests that.
  if (!record || record->bundles.empty() || record->bundles.front().name.empty())
    throw BadData("The manifest names no bundle: " + manifestUrl);
  co_return AssetBundleInformation{record->bundles.front().name, record->bundles.front().hash};
}

Task<std::shared_ptr<AssetBundleWebRequest>> LiveOpsAssetBundleDownloader::DownloadAssetBundleAsync(std::string url,
                                                                                                    std::string hash,
                                                                                                    std::string name) {
  return downloader_->SendCachedAsync(std::move(url), std::move(hash), std::move(name));
}

}  // namespace Corvane::LiveOps
