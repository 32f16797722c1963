#include "kit/ads/own/video_downloader.h"

#include "engine/io/files.h"
#include "kit/ads/ad_manager.h"
#include "kit/core/file_downloader.h"
#include "kit/core/sdk.h"

namespace Corvane::Ads::CorvaneAds {
namespace {

bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const auto relative = file.lexically_normal().lexically_relative(folder.lexically_normal());
  return !folder.empty() && !relative.empty() && *relative.begin() != ".." && relative.is_relative();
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
  CleanupUnusedVideoFiles(current);
}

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
  DownloadedFilePaths[url] = path;
  if (std::ranges::find(DownloadedVideos, url) == DownloadedVideos.end()) DownloadedVideos.push_back(url);
  SDK::Logger().Info("[CRVSDK][Ads][Corvane] Successfully downloaded video: {}", url);
  co_return path;
}

void VideoDownloader::CleanupUnusedVideoFiles(const std::vector<std::string>& currentVideoUrls) {
  std::vector<std::string> unused;
  for (const std::string& url : DownloadedVideos)
    if (std::ranges::find(currentVideoUrls, url) == currentVideoUrls.end()) unused.push_back(url);
  for (const std::string& url : unused) {
    const auto found = DownloadedFilePaths.find(url);
    if (found == DownloadedFilePaths.end()) continue;
    try {
      const std::filesystem::path file = found->second;
      if (IsInside(file, FileDownloader::Instance().DownloadPath))
        Files::Delete(file);
      else
        SDK::Logger().Warning("[CRVSDK][Ads][Corvane] Kept {}, which is not in the download folder", file.string());
      DownloadedFilePaths.erase(found);
      std::erase(DownloadedVideos, url);
      SDK::Logger().Info("[CRVSDK][Ads][Corvane] Removed URL from cache: {}", url);
    } catch (const std::exception& error) {
      Log::Write(LogLevel::Exception, error.what());
    }
  }
}

}  // namespace Corvane::Ads::CorvaneAds
