// Where a creative's bundle comes from. A small manifest bundle names the bundle and the hash of its version; what each
// manifest address said is kept in a file, so that a manifest is fetched once per install. A manifest names a file of
// the device's bundle cache, so its name must be one plain segment and its hash 32 hexadecimal digits; a manifest that
// says anything else names no bundle, and only http(s) addresses are asked for.
#pragma once

#include "liveops/client/json.h"

namespace Corvane::LiveOps {

inline constexpr std::string_view CachedManifestsFilePath = "/LiveOps/CachedAssetBundleManifests.json";

struct AssetBundleInformation {
  std::optional<std::string> Name;  // None when the manifest names no bundle.
  std::string Hash;                 // 32 hexadecimal digits.
};

// A finished bundle request: the archive as it came.
struct AssetBundleWebRequest {
  std::string Archive;
};

// Whether a manifest's name and hash may name a file of the bundle cache.
bool IsSafeBundleName(std::string_view name);
bool IsBundleHash(std::string_view hash);

// Sends bundle requests and repeats a failed one every 500 ms until it succeeds, so that every later download waits
// behind it. With caching, a bundle is kept in the device's cache folder under its name and hash, and is taken from
// there while its hash is the same; only an archive that opens replaces what is kept.
class AssetBundleDownloader {
 public:
  static constexpr double kTimeout = 10, kRetryDelay = 0.5;
  // Bundles may be larger than a service's answer.
  static constexpr std::size_t kSizeLimit = 64 << 20;

  explicit AssetBundleDownloader(std::shared_ptr<ILiveOpsLogger> logger) : logger_(std::move(logger)) {}

  Task<std::shared_ptr<AssetBundleWebRequest>> SendAsync(std::string url);
  // The name must be safe and the hash one (see above).
  Task<std::shared_ptr<AssetBundleWebRequest>> SendCachedAsync(std::string url, std::string hash, std::string name);

  bool ShouldLoop() const { return true; }

 private:
  std::shared_ptr<ILiveOpsLogger> logger_;
};

class IAssetBundleDownloader {
 public:
  virtual ~IAssetBundleDownloader() = default;
  virtual Task<AssetBundleInformation> LoadAssetBundleInformationAsync(std::string manifestUrl) = 0;
  // None when there is no bundle to ask for.
  virtual Task<std::shared_ptr<AssetBundleWebRequest>> DownloadAssetBundleAsync(std::string url, std::string hash,
                                                                                std::string name) = 0;
};

struct ManifestCache {
  std::string AssetBundleName, AssetBundleHash;

  void Members(JsonMembers& m);
};

struct CachedManifests {
  OrderedMap<std::string, ManifestCache> CachedManifestsDictionary;

  void Members(JsonMembers& m);
};

class ManifestCachingAssetBundleDownloaderProxy final : public IAssetBundleDownloader, public Object {
 public:
  // Loads the manifests remembered so far; a damaged entry is forgotten, and fetched again when asked for.
  ManifestCachingAssetBundleDownloaderProxy(std::shared_ptr<IAssetBundleDownloader> inner,
                                            std::shared_ptr<ILiveOpsLogger> logger,
                                            std::shared_ptr<IDataCache<CachedManifests>> cache);

  Task<AssetBundleInformation> LoadAssetBundleInformationAsync(std::string manifestUrl) override;
  Task<std::shared_ptr<AssetBundleWebRequest>> DownloadAssetBundleAsync(std::string url, std::string hash,
                                                                        std::string name) override;

  const CachedManifests& Manifests() const { return cachedManifests_; }

 private:
  std::shared_ptr<IAssetBundleDownloader> inner_;
  CachedManifests cachedManifests_;
  std::shared_ptr<ILiveOpsLogger> logger_;
  std::shared_ptr<IDataCache<CachedManifests>> cache_;
};

}  // namespace Corvane::LiveOps
