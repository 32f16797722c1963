// Downloads bundles by address, one at a time, into `<cache>/<file name>/<hash>/__data`, and opens them from there. The
// hash and the CRC come from the text file `<address>.manifest`. Only a bundle that has been verified enters the cache.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "prelude.h"

namespace Corvane {

// Saves to the kit's storage. A failure is only logged: the record still holds for this run.
void StoreBundleRecord(std::string_view key, const Json& record);

// The sidecars seen so far, by bundle address. They are stored, so that a cached bundle opens without a network.
class AssetBundleManifestManager {
 public:
  static constexpr const char* StorageKey = "asset_bundle_manifest_cache";

  struct ManifestData {
    std::uint32_t CRC = 0;
    std::string Hash;  // 32 hexadecimal digits in lower case.

    void Members(JsonMembers& m) { JSON_FIELDS(m, CRC, Hash); }
  };

  static std::optional<ManifestData> GetManifestCached(const std::string& url);
  static Task<std::optional<ManifestData>> GetManifest(std::string url);
  static Task<std::optional<ManifestData>> DownloadManifest(std::string url);
  static std::optional<ManifestData> ParseManifestContent(std::string_view text);
  static void ClearManifestData(const std::string& url);
};

class AssetBundleLoader : public Object {
 public:
  static std::string GetBundleNameFromUrl(std::string_view url) { return std::string(url.substr(url.rfind('/') + 1)); }
  // An http(s) address whose file name can be the name of a folder in the cache.
  static bool IsUsableAddress(std::string_view url);

  Task<> LoadAssetBundleToCache(const std::string& url);
  Handle<AssetBundle> LoadCachedAssetBundle(const std::string& url);
  bool IsBundleCached(const std::string& url) const;
  bool IsBundleFailed(const std::string& url) const;
  float BundleProgress(const std::string& url) const;
  // Makes it the next after the download in progress.
  void SetHighPriority(const std::string& url);
  // Keeps the download in progress.
  void ClearQueue();
  void DeleteBundle(const std::string& url);

 private:
  struct BundleInfo {
    std::string Url;
    Handle<Engine::AssetBundle> AssetBundle;
    CompletionSource<> LoadedToCache;
    float Progress = 0;
    bool IsFailed = false;
  };
  using Info = std::shared_ptr<BundleInfo>;

  Task<> Enqueue(Info info);
  Task<> DownloadBundleContent(Info info);
  // Gives the error, or an empty text.
  Task<std::string> DownloadToCache(Info info, AssetBundleManifestManager::ManifestData manifest);

  std::map<std::string, Info> loadedBundles_;
  std::vector<Info> queue_;  // The first is in progress.
};

}  // namespace Corvane
