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

bool IsSafeBundleName(std::string_view name) {
  // The name may reach an address or a file name, escaped or not.
  return IsPlainSegment(name) && IsPlainSegment(UnescapeUriData(name));
}

bool IsBundleHash(std::string_view hash) {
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
  const std::filesystem::path file = Files::Child(folder, name), stamp = Files::Child(folder / "hashes", name);
  hash = ToLower(hash);
  if (Files::Read(stamp) == hash)
    if (auto archive = Files::Read(file))
      co_return std::make_shared<AssetBundleWebRequest>(AssetBundleWebRequest{std::move(*archive)});
  auto request = co_await SendAsync(url);
  if (!request) co_return request;
  try {
    AssetBundle::Verify(request->Archive);
    Files::CreateFolder(stamp.parent_path());
    Files::Write(file, request->Archive);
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
