// The kit's cache from addresses to files. A file is named by the hash of its address and is fetched only when no copy
// exists, whatever that copy's age. Requests for one address share one transfer, and a failure is an empty result.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "engine/render/sprite.h"
#include "prelude.h"

namespace Corvane {

class FileDownloader : public Object {
 public:
  using Path = std::filesystem::path;
  using Progress = std::function<void(float)>;
  // Only the app itself may name a local path ("/...") or a shipped file ("resources://..."); a server, only http(s).
  enum class NamedBy { Server, App };

  FileDownloader();
  static FileDownloader& Instance() { return Static<FileDownloader>(); }

  // Where the address's file is or will be. A shipped copy, or one under an older name, is put there first.
  Path LocalFilenameForUrl(const std::string& url);
  bool FileAlreadyDownloaded(const std::string& url);

  // An address that ends in ".gz" is stored unpacked.
  Task<Path> DownloadFile(std::string url, Progress progress = {}, NamedBy namedBy = NamedBy::Server);
  // All callers get the same texture.
  Task<std::shared_ptr<Texture>> DownloadTexture(std::string url, Progress progress = {});
  Task<Sprite> DownloadSprite(std::string url, Progress progress = {});

  // Forgets the address's texture; its file stays.
  bool RemoveFromCache(const std::string& url) { return textures_.erase(url); }
  // Deletes a downloaded file that has turned out to be useless, so that the next request fetches it again.
  void Discard(const std::string& url);

  Path DownloadPath;
  int MaxConcurrentDownloads = 3;

 private:
  Task<Path> Transfer(std::string url, Progress progress);
  Task<std::shared_ptr<Texture>> LoadTexture(std::string url, Progress progress);

  Json predownloaded_;
  std::map<std::string, Task<Path>> files_;
  std::map<std::string, Task<std::shared_ptr<Texture>>> textures_;
  int activeDownloads_ = 0;
};

}  // namespace Corvane
