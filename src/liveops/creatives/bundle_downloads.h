// Where a creative's bundle comes from. A small manifest bundle names the bundle and the hash of its version; what each
// manifest address said is kept in a file, so that a manifest is fetched once per install. A manifest names a file of
// the device's bundle cache, so its name must be one plain segment and its hash 32 hexadecimal digits; a manifest that
// says anything else names no bundle, and only http(s) addresses are asked for.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "liveops/creatives/creative_models.h"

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

class IAssetBundleDownloader;

// What a creative's file gives for its pop-up: the bundle, open, and the name of the pop-up's record in it. Empty when
// the file could not give it.
struct PopupTemplate {
  Engine::Handle<Engine::AssetBundle> Bundle;
  std::string Name;

  explicit operator bool() const { return static_cast<bool>(Bundle); }
};

class ILiveOpsFile {
 public:
  virtual ~ILiveOpsFile() = default;
  virtual bool Loaded() const = 0;
  virtual Task<PopupTemplate> LoadAsync(std::string popupName) = 0;
  virtual void Unload() = 0;
};

class ILiveOpsFileDownloader {
 public:
  virtual ~ILiveOpsFileDownloader() = default;
  // None when no file was obtained.
  virtual Task<std::shared_ptr<ILiveOpsFile>> DownloadFileAsync(DownloadFileModel model) = 0;
};

class ILiveOpsFileCache {
 public:
  virtual ~ILiveOpsFileCache() = default;
  virtual void RemoveCache(const ILiveOpsFile& file) = 0;
};

class ILiveOpsFilesInUse {
 public:
  virtual ~ILiveOpsFilesInUse() = default;
  virtual bool IsFileUsed(const ILiveOpsFile& file) const = 0;
};

// Asks the containers without holding them: their creatives hold the files that hold this.
class CompositeLiveOpsFilesInUse final : public ILiveOpsFilesInUse {
 public:
  explicit CompositeLiveOpsFilesInUse(const std::vector<std::shared_ptr<ILiveOpsFilesInUse>>& members)
      : members_(members.begin(), members.end()) {}
  bool IsFileUsed(const ILiveOpsFile& file) const override;

 private:
  std::vector<std::weak_ptr<ILiveOpsFilesInUse>> members_;
};

// A load of a loaded file, or an unload of an unloaded one, is warned of and changes nothing.
class BaseLiveOpsFile : public ILiveOpsFile {
 public:
  bool Loaded() const override { return loaded_; }
  Task<PopupTemplate> LoadAsync(std::string popupName) override;
  void Unload() override;

 protected:
  virtual Task<PopupTemplate> LoadInternalAsync(std::string popupName) = 0;
  virtual void UnLoadInternal() = 0;

 private:
  bool loaded_ = false;
};

// A downloaded bundle. Loading opens it and looks for the pop-up's record; a damaged bundle or a missing record fails
// the load.
class AssetBundleLiveOpsFile final : public BaseLiveOpsFile {
 public:
  explicit AssetBundleLiveOpsFile(std::shared_ptr<AssetBundleWebRequest> request) : request_(std::move(request)) {}

 protected:
  Task<PopupTemplate> LoadInternalAsync(std::string popupName) override;
  void UnLoadInternal() override;

 private:
  std::shared_ptr<AssetBundleWebRequest> request_;
  Engine::Handle<Engine::AssetBundle> bundle_;
};

// A file shared by every creative of one bundle address. The first load's template serves all of them, whatever name
// they ask for, and a load asked for while the first runs waits for it. The file is unloaded only once no container
// holds a creative that uses it.
class CachedLiveOpsFile final : public ILiveOpsFile, public Object {
 public:
  CachedLiveOpsFile(std::shared_ptr<ILiveOpsFile> file, std::shared_ptr<const ILiveOpsFilesInUse> filesInUse,
                    ILiveOpsFileCache& cache)
      : file_(std::move(file)), filesInUse_(std::move(filesInUse)), cache_(cache) {}

  const std::shared_ptr<ILiveOpsFile>& LiveOpsFile() const { return file_; }
  bool Loaded() const override { return file_->Loaded(); }
  Task<PopupTemplate> LoadAsync(std::string popupName) override;
  void Unload() override;

 private:
  std::shared_ptr<ILiveOpsFile> file_;
  std::shared_ptr<const ILiveOpsFilesInUse> filesInUse_;
  ILiveOpsFileCache& cache_;
  Task<PopupTemplate> kept_;
};

// One download at a time, for all the creative pipelines, in the order asked.
class LiveOpsQueuedDownloader final : public ILiveOpsFileDownloader, public Object {
 public:
  LiveOpsQueuedDownloader(std::shared_ptr<ILiveOpsFileDownloader> inner, std::shared_ptr<ILiveOpsLogger> logger)
      : inner_(std::move(inner)), logger_(std::move(logger)) {}

  Task<std::shared_ptr<ILiveOpsFile>> DownloadFileAsync(DownloadFileModel model) override;

 private:
  std::deque<std::shared_ptr<const DownloadFileModel>> queue_;
  std::shared_ptr<ILiveOpsFileDownloader> inner_;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

// The first downloader that answers a file wins.
class CompositeDownloader : public ILiveOpsFileDownloader {
 public:
  explicit CompositeDownloader(std::vector<std::shared_ptr<ILiveOpsFileDownloader>> downloaders)
      : downloaders_(std::move(downloaders)) {}

  Task<std::shared_ptr<ILiveOpsFile>> DownloadFileAsync(DownloadFileModel model) override;

 private:
  std::vector<std::shared_ptr<ILiveOpsFileDownloader>> downloaders_;
};

// Shares one file for each bundle address, for as long as a creative that uses it is held.
class RuntimeCacheDownloader final : public ILiveOpsFileDownloader, public ILiveOpsFileCache, public Object {
 public:
  RuntimeCacheDownloader(std::shared_ptr<ILiveOpsFileDownloader> inner, std::shared_ptr<ILiveOpsLogger> logger,
                         std::shared_ptr<const ILiveOpsFilesInUse> filesInUse)
      : inner_(std::move(inner)), logger_(std::move(logger)), filesInUse_(std::move(filesInUse)) {}

  Task<std::shared_ptr<ILiveOpsFile>> DownloadFileAsync(DownloadFileModel model) override;
  void RemoveCache(const ILiveOpsFile& file) override;
  const OrderedMap<std::string, std::shared_ptr<ILiveOpsFile>>& Cache() const { return cache_; }

 private:
  std::shared_ptr<ILiveOpsFileDownloader> inner_;
  OrderedMap<std::string, std::shared_ptr<ILiveOpsFile>> cache_;
  std::shared_ptr<ILiveOpsLogger> logger_;
  std::shared_ptr<const ILiveOpsFilesInUse> filesInUse_;
};

class LiveOpsCompositeDownloader final : public CompositeDownloader {
 public:
  LiveOpsCompositeDownloader(std::shared_ptr<ILiveOpsLogger> logger,
                             std::shared_ptr<const ILiveOpsFilesInUse> filesInUse,
                             std::shared_ptr<IAssetBundleDownloader> downloader);
};

class IAssetBundleDownloader {
 public:
  virtual ~IAssetBundleDownloader() = default;
  virtual Task<AssetBundleInformation> LoadAssetBundleInformationAsync(std::string manifestUrl) = 0;
  // None when there is no bundle to ask for.
  virtual Task<std::shared_ptr<AssetBundleWebRequest>> DownloadAssetBundleAsync(std::string url, std::string hash,
                                                                                std::string name) = 0;
};

// The manifest first, then the bundle it names.
class FileModelAssetBundleDownloader final : public ILiveOpsFileDownloader {
 public:
  explicit FileModelAssetBundleDownloader(std::shared_ptr<IAssetBundleDownloader> downloader)
      : downloader_(std::move(downloader)) {}

  Task<std::shared_ptr<ILiveOpsFile>> DownloadFileAsync(DownloadFileModel model) override;

 private:
  std::shared_ptr<IAssetBundleDownloader> downloader_;
};

// A manifest bundle's first bundle is the one it describes.
class LiveOpsAssetBundleDownloader final : public IAssetBundleDownloader {
 public:
  explicit LiveOpsAssetBundleDownloader(std::shared_ptr<AssetBundleDownloader> downloader)
      : downloader_(std::move(downloader)) {}

  Task<AssetBundleInformation> LoadAssetBundleInformationAsync(std::string manifestUrl) override;
  Task<std::shared_ptr<AssetBundleWebRequest>> DownloadAssetBundleAsync(std::string url, std::string hash,
                                                                        std::string name) override;

 private:
  std::shared_ptr<AssetBundleDownloader> downloader_;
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
