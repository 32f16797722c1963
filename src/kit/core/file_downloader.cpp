/*
 * Turns an address into a file on disk and, on top of that, into a texture or sprite.
 * LocalFilenameForUrl settles the path, and first puts shipped or older copies there. DownloadFile
 * returns that path at once when the file exists, and otherwise awaits a Transfer, which queues
 * for a slot, fetches and writes. Textures go through LoadTexture, which reads the file back and
 * discards it when it does not decode. The maps files_ and textures_ hold one task per address, so
 * that simultaneous requests join the same work.
 */
#include "kit/core/file_downloader.h"

#include "engine/core/bytes.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/net/http.h"
#include "engine/net/uri.h"
#include "engine/render/texture.h"
#include "kit/core/json_helper.h"
#include "kit/core/sdk.h"

namespace Corvane {
namespace {

using Path = FileDownloader::Path;
constexpr std::string_view kShipped = "resources://";
constexpr std::size_t kLongestFileName = 255;
// Its files are images and configurations.
constexpr std::size_t kFileSizeLimit = 8 << 20;

// With its dot, or empty.
std::string ExtensionOf(std::string_view address) {
  // The last dot counts only when no slash follows it and something comes after it: "a/b.png"
  // gives ".png", while "a.b/c" and "a." give nothing.
  const std::size_t dot = address.find_last_of("./");
  return dot != address.npos && address[dot] == '.' && dot + 1 < address.size() ? std::string(address.substr(dot)) : "";
}

bool IsFileName(std::string_view name) { return IsPlainSegment(name) && name.size() <= kLongestFileName; }

// The name is checked before the disk is touched, as a long address makes a name over the limit.
// An existing target wins, so a migration never replaces a newer or shipped copy.
void Migrate(const std::string& oldName, const Path& target) {
  const Path source = target.parent_path() / oldName;
  if (!IsFileName(oldName) || Files::Exists(target) || !Files::Exists(source)) return;
  Files::Move(source, target);
  SDK::Logger().Info("[CRVSDK][FD] File migrated \nfrom: {} \nto: {}", source.string(), target.string());
}

// What is under way, or has succeeded, is shared; what has failed is started afresh.
template <class T>
bool CanShare(const Task<T>& task) {
  // A task that succeeded with an empty path or a null texture counts as failed. Result is read
  // only once the task is done.
  return task && (!task.IsDone() || (task.Status() == TaskStatus::Succeeded && task.Result() != T()));
}

}  // namespace

FileDownloader::FileDownloader()
    : DownloadPath(DataDirectory::Persistent() / "FileDownloader"),
      predownloaded_(JSON::DeserializeFromResources<Json>("FileDownloader", {}, true)["predownloaded"]) {}

Path FileDownloader::LocalFilenameForUrl(const std::string& url) {
  const std::string hash = ToUpper(ToHex(Sha256(url)));
  std::string name = hash;
  if (!ExtensionOf(url).empty()) {
    const std::string extension = ExtensionOf(Uri::Parse(url).value_or(Uri()).path);
    name += extension.empty() ? "." : extension;
  }
  const Path local = DownloadPath / (IsFileName(name) ? name : hash);

  const std::string source = predownloaded_[url].Or(url);
  const auto shipped = source.starts_with(kShipped) ? Resources::Text(source.substr(kShipped.size())) : std::nullopt;
  try {
    // An entry is a file: a folder in its place is cleared, so that the entry is fetched or put there again.
    if (std::error_code error; std::filesystem::is_directory(local, error)) {
      SDK::Logger().Warning("[CRVSDK][FD] A folder in the place of \"{}\" is cleared", local.string());
      Files::Delete(local);
    }
    if (shipped) {
      Files::CreateFolder(DownloadPath);
      Files::Write(local, *shipped);
    }
  } catch (const FileError& error) {
    // The path is returned even so; callers find out by testing whether the file exists.
    SDK::Logger().Error("[CRVSDK][FD] {}", error.what());
  }

  std::string legacyName = url;
  std::ranges::replace_if(legacyName, [](char c) { return c == '.' || c == ':' || c == '?' || c == '/'; }, '_');
  Migrate(legacyName + ExtensionOf(url), local);
  Migrate(hash, local);
  return local;
}

bool FileDownloader::FileAlreadyDownloaded(const std::string& url) {
  return !url.empty() && Files::Exists(LocalFilenameForUrl(url));
}

Task<Path> FileDownloader::DownloadFile(std::string url, Progress progress, NamedBy namedBy) {
  const Logging::ILogger& log = SDK::Logger();
  log.Info("[CRVSDK][FD] Downloading \"{}\"", url);
  // This must precede the local path test below, or a server could name "/..." and get it back as
  // a file.
  if (namedBy == NamedBy::Server && !Uri::Parse(url).value_or(Uri()).IsHttp()) {
    log.Error("[CRVSDK][FD] Refused \"{}\", which is no http(s) address", url);
    co_return Path();
  }
  if (url.starts_with('/')) {
    log.Info("[CRVSDK][FD] File \"{}\" is already a local path", url);
    co_return url;
  }

  const Path local = LocalFilenameForUrl(url);
  const bool cached = Files::Exists(local);
  log.Info("[CRVSDK][FD] File \"{}\" {} at \"{}\"", url, cached ? "is cached" : "is not cached", local.string());
  if (cached) co_return local;

  if (CanShare(files_[url]))
    log.Info("[CRVSDK][FD] File \"{}\" is already being downloaded", url);
  else
    files_[url] = Transfer(url, std::move(progress));
  // A copy of the task is awaited, because Discard can erase the map entry while this coroutine is
  // suspended.
  co_return co_await Task(files_[url]);
}

Task<Path> FileDownloader::Transfer(std::string url, Progress progress) {
  co_await Until([this] { return activeDownloads_ < MaxConcurrentDownloads; });
  const Logging::ILogger& log = SDK::Logger();
  log.Info("[CRVSDK][FD] Starting download \"{}\"", url);
  ++activeDownloads_;
  const double start = Time::Get().real;
  const HttpCall call = Http::Get().Send({.url = url, .sizeLimit = kFileSizeLimit});
  for (;;) {
    // Progress is reported before the test for the end, so the callback also hears the final
    // value. An exception leaving this loop would skip the decrement below and keep the slot
    // taken.
    if (progress) Guarded([&] { progress(call.Progress()); });
    if (call.IsDone()) break;
    co_await FinishesWithin(call.Response(), 0.1);
  }
  --activeDownloads_;

  const HttpResponse response = call.Response().Result();
  const float seconds = Time::Get().real - start;
  if (!response.Succeeded()) {
    log.Info("[CRVSDK][FD] Download failed \"{}\" with response code {} in {} seconds", url, response.status, seconds);
    co_return Path();
  }
  log.Info("[CRVSDK][FD] Downloaded \"{}\" {} bytes in {} seconds", url, response.body.size(), seconds);
  try {
    Files::CreateFolder(DownloadPath);
    const Path local = LocalFilenameForUrl(url);
    // The stored name still ends in ".gz" although the content is unpacked.
    Files::Write(local, url.ends_with(".gz") ? Gunzip(response.body) : response.body);
    co_return local;
  } catch (const std::runtime_error&) {
    log.Exception();
    co_return Path();
  }
}

void FileDownloader::Discard(const std::string& url) {
  // Were the finished task left here, DownloadFile would share it and return the path of a deleted
  // file.
  files_.erase(url);
  Files::Delete(LocalFilenameForUrl(url));
}

Task<std::shared_ptr<Texture>> FileDownloader::DownloadTexture(std::string url, Progress progress) {
  if (IsBlank(url)) return CompletedTask(std::shared_ptr<Texture>());
  // Only the request that starts the load has its progress reported; those that join it get just
  // the result.
  if (!CanShare(textures_[url])) textures_[url] = LoadTexture(url, std::move(progress));
  return textures_[url];
}

Task<std::shared_ptr<Texture>> FileDownloader::LoadTexture(std::string url, Progress progress) {
  const Path file = co_await DownloadFile(url, std::move(progress));
  if (file.empty()) co_return nullptr;
  if (auto texture = Texture::Decoding(Files::Read(file).value_or(""))) co_return texture;
  SDK::Logger().Error("[CRVSDK][FD] File \"{}\" is no image", url);
  Discard(url);
  co_return nullptr;
}

Task<Sprite> FileDownloader::DownloadSprite(std::string url, Progress progress) {
  const auto texture = co_await DownloadTexture(url, std::move(progress));
  co_return texture ? Sprite::Of(texture) : Sprite();
}

}  // namespace Corvane
