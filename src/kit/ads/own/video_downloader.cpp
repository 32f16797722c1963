/*
 * Keeps the videos of the configured creatives on disk and offers those that have passed a
 * decoding check. StartPreDownloadingVideos starts a task for each listed address and then removes
 * videos no longer listed; each task fetches, checks and registers its file. DownloadedVideos and
 * DownloadedFilePaths hold the same addresses and must change together, since the provider selects
 * from the first and finds the file through the second.
 */
#include "kit/ads/own/video_downloader.h"

#include "engine/io/files.h"
#include "engine/io/off_the_frame.h"
#include "engine/media/video_player.h"
#include "kit/ads/ad_manager.h"
#include "kit/core/file_downloader.h"
#include "kit/core/sdk.h"

namespace Corvane::Ads::CorvaneAds {
namespace {

// Compares the paths as text, without touching the disk. For the folder "/dl", the file
// "/dl/a.mp4" gives "a.mp4" and is inside, while "/dl/../b.mp4" normalizes to "/b.mp4", gives
// "../b.mp4" and is not.
bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const auto relative = file.lexically_normal().lexically_relative(folder.lexically_normal());
  return !folder.empty() && !relative.empty() && *relative.begin() != ".." && relative.is_relative();
}

// Why the video cannot be played, or nothing: its first frame must decode.
std::optional<std::string> ProblemOf(std::shared_ptr<const std::string> bytes) {
  try {
    if (!Engine::VideoDecoder(std::move(bytes)).Next()) return "it has no frame";
  } catch (const Engine::VideoError& error) {
    return error.what();
  }
  return std::nullopt;
}

// Opening the decoder and decoding take longer than a frame.
Task<std::optional<std::string>> ProblemOfFile(std::filesystem::path file) {
  auto bytes = co_await Files::ReadAsync(std::move(file));
  if (!bytes) co_return "it cannot be read";
  // The bytes move into a shared string, so passing them on to the decoder copies a pointer and
  // not the whole video.
  co_return co_await OffTheFrame(
      [bytes = std::make_shared<const std::string>(std::move(*bytes))] { return ProblemOf(bytes); });
}

bool IsCreativeOf(const std::shared_ptr<const CorvaneAdsConfig>& config, const std::string& url) {
  return config && config->HasCreatives() &&
         std::ranges::any_of(*config->Interstitials->Creatives,
                             [&](const CorvaneCreative& creative) { return creative.VideoUrl == url; });
}

// Deletes a file of the kit's downloader, which then fetches its address afresh. A file anywhere else is kept.
void DeleteVideoFile(const std::string& url, const std::filesystem::path& file) {
  FileDownloader& downloader = FileDownloader::Instance();
  if (!IsInside(file, downloader.DownloadPath))
    return SDK::Logger().Warning("[CRVSDK][Ads][Corvane] Kept {}, which is not in the download folder", file.string());
  // The file goes first: if deleting it throws, Discard is not reached and the callers handle the
  // exception.
  Files::Delete(file);
  downloader.Discard(url);
}

}  // namespace

VideoDownloader::VideoDownloader(AdManager& manager, std::shared_ptr<IProxy> adsProxy)
    : adManager(&manager), proxy(std::move(adsProxy)) {}

std::shared_ptr<const CorvaneAdsConfig> VideoDownloader::Config() const {
  return adManager ? CorvaneAdsConfig::Of(adManager->Config()) : nullptr;
}

bool VideoDownloader::IsConfigured() const {
  const auto config = Config();
  return config && config->HasCreatives();
}

void VideoDownloader::StartPreDownloadingVideos() {
  const auto& logger = SDK::Logger();
  logger.Info("[CRVSDK][Ads][Corvane] Starting video predownload");
  const auto config = Config();
  if (!config || !config->HasCreatives()) {
    logger.Warning("[CRVSDK][Ads][Corvane] No creatives found in configuration, videos won't be downloaded");
    // An empty list means that nothing is in use, so every registered video is up for removal.
    return CleanupUnusedVideoFiles({});
  }
  std::vector<std::string> current;
  for (const CorvaneCreative& creative : *config->Interstitials->Creatives) {
    if (creative.VideoUrl.empty()) {
      logger.Warning("[CRVSDK][Ads][Corvane] Creative with ID {} has empty video URL", creative.Id);
      continue;
    }
    current.push_back(creative.VideoUrl);
    DownloadTasks.insert_or_assign(creative.VideoUrl, DownloadAndDoEverything(creative.VideoUrl));
    logger.Info("[CRVSDK][Ads][Corvane] Started downloading video, URL: {}", creative.VideoUrl);
  }
  // Runs without waiting for the tasks started above. It looks only at registered videos, so a
  // download still under way is not touched here; the task itself checks afterwards whether its
  // video is still listed.
  CleanupUnusedVideoFiles(current);
}

// The address is taken by value because the coroutine goes on after its caller has returned. A
// failed download or check gives an empty path, not an exception.
Task<std::string> VideoDownloader::DownloadAndDoEverything(std::string url) {
  std::string path;
  try {
    path = (co_await proxy->DownloadFile(url)).string();
  } catch (const std::exception& error) {
    SDK::Logger().Error("[CRVSDK][Ads][Corvane] Exception when downloading video: {}, Error: {}", url, error.what());
    co_return "";
  }
  if (path.empty()) {
    SDK::Logger().Error("[CRVSDK][Ads][Corvane] Failed to download video: {}", url);
    co_return "";
  }
  // Checked once a run: a fresh download, and a copy from an earlier run that may have been damaged since.
  if (const auto known = DownloadedFilePaths.find(url); known == DownloadedFilePaths.end() || known->second != path) {
    const auto problem = co_await ProblemOfFile(path);
    if (problem)
      SDK::Logger().Error("[CRVSDK][Ads][Corvane] Downloaded video is unusable: {}, Error: {}", url, *problem);
    // A configuration that came meanwhile may have dropped it, after the cleanup of those offered.
    if (problem || !IsCreativeOf(Config(), url)) {
      try {
        DeleteVideoFile(url, path);
      } catch (const std::exception& error) {
        Log::Write(LogLevel::Exception, error.what());
      }
      co_return "";
    }
  }
  // The address is looked up afresh, since the map may have changed while the check was awaited. A
  // repeated download of a known video updates its path without listing it twice.
  DownloadedFilePaths[url] = path;
  if (std::ranges::find(DownloadedVideos, url) == DownloadedVideos.end()) DownloadedVideos.push_back(url);
  SDK::Logger().Info("[CRVSDK][Ads][Corvane] Successfully downloaded video: {}", url);
  co_return path;
}

void VideoDownloader::CleanupUnusedVideoFiles(const std::vector<std::string>& currentVideoUrls) {
  // Collected first, because Remove erases from DownloadedVideos and would upset a loop running
  // over it.
  std::vector<std::string> unused;
  for (const std::string& url : DownloadedVideos)
    if (std::ranges::find(currentVideoUrls, url) == currentVideoUrls.end()) unused.push_back(url);
  for (const std::string& url : unused)
    if (Remove(url)) SDK::Logger().Info("[CRVSDK][Ads][Corvane] Removed URL from cache: {}", url);
}

// The address is not barred for good: while the configuration still lists it, the next predownload
// fetches and checks it again.
void VideoDownloader::SetAside(const std::string& url) {
  if (Remove(url)) SDK::Logger().Warning("[CRVSDK][Ads][Corvane] Set aside video, which failed to play: {}", url);
}

// The address must not be a reference into DownloadedVideos, as the erase below would move
// elements while still comparing with it.
bool VideoDownloader::Remove(const std::string& url) {
  const auto found = DownloadedFilePaths.find(url);
  if (found == DownloadedFilePaths.end()) return false;
  try {
    // The entries are erased only after the deletion. If that throws, both stay, the video is
    // still offered and a later cleanup can try again.
    DeleteVideoFile(url, found->second);
    DownloadedFilePaths.erase(found);
    std::erase(DownloadedVideos, url);
    return true;
  } catch (const std::exception& error) {
    Log::Write(LogLevel::Exception, error.what());
    return false;
  }
}

}  // namespace Corvane::Ads::CorvaneAds
