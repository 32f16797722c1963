// The pictures of creatives' layouts: downloaded once, then kept for good as PNG files in the persistent data folder,
// one file per last path segment of the address. An address whose last segment is no plain file name, or that is not
// http(s), is neither fetched nor stored: its picture stays empty. What does not decode is no picture, whether it came
// from the network or from the cache, so a damaged download never replaces a good file.
#pragma once

#include "engine/net/http.h"
#include "engine/render/texture.h"
#include "liveops/client/logger.h"

namespace Corvane::LiveOps {

using PictureTexture = std::shared_ptr<Engine::Texture>;

inline constexpr std::string_view PicturesFolderPath = "/LiveOps/Pictures";

// The unescaped last segment of the address's path, or none when it is not one plain segment or the address is not
// http(s).
std::optional<std::string> PictureFileName(std::string_view url);

class IPictureLoader {
 public:
  virtual ~IPictureLoader() = default;
  // None on failure.
  virtual Task<PictureTexture> LoadPictureAsync(std::string url) = 0;
};

class IPictureCache {
 public:
  virtual ~IPictureCache() = default;
  virtual PictureTexture LoadTexture(const std::string& url) = 0;
  virtual void CacheTexture(const std::string& url, const PictureTexture& texture) = 0;
};

class PictureDownloader {
 public:
  // Pictures may be larger than a service's answer.
  static constexpr std::size_t kSizeLimit = 16 << 20;

  explicit PictureDownloader(std::shared_ptr<ILiveOpsLogger> logger) : logger_(std::move(logger)) {}

  // The finished request, whether or not it succeeded.
  Task<Engine::HttpResponse> DownloadPictureAsync(std::string url);

 private:
  std::shared_ptr<ILiveOpsLogger> logger_;
};

class LiveOpsPictureLoader final : public IPictureLoader {
 public:
  explicit LiveOpsPictureLoader(std::shared_ptr<ILiveOpsLogger> logger) : downloader_(logger), logger_(logger) {}

  Task<PictureTexture> LoadPictureAsync(std::string url) override;

 private:
  PictureDownloader downloader_;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

// One picture's file.
class PictureDataCache {
 public:
  PictureDataCache(std::string fileName, std::filesystem::path folder, std::shared_ptr<ILiveOpsLogger> logger);

  // None when there is no file or it does not decode.
  PictureTexture LoadData();
  void CacheData(const PictureTexture& texture);

 private:
  std::filesystem::path path_;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

class LiveOpsPictureCache final : public IPictureCache {
 public:
  LiveOpsPictureCache(std::filesystem::path folder, std::shared_ptr<ILiveOpsLogger> logger)
      : folder_(std::move(folder)), logger_(std::move(logger)) {}

  PictureTexture LoadTexture(const std::string& url) override;
  void CacheTexture(const std::string& url, const PictureTexture& texture) override;

 private:
  std::optional<PictureDataCache> For(const std::string& url) const;

  std::filesystem::path folder_;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

}  // namespace Corvane::LiveOps
