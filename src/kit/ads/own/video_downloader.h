// The own video ads' cache: the video of every configured creative is fetched through the ads proxy's file download
// before any own ad is requested, and the file of a creative that left the configuration is deleted. Only files in the
// kit downloader's folder are ever deleted, whatever address a server gives.
#pragma once

#include "kit/ads/own/corvane_ads_config.h"
#include "prelude.h"

namespace Corvane::Ads {
class AdManager;
struct IProxy;
}  // namespace Corvane::Ads

namespace Corvane::Ads::CorvaneAds {

class VideoDownloader : public Object {
 public:
  VideoDownloader(AdManager& adManager, std::shared_ptr<IProxy> proxy);

  std::shared_ptr<const CorvaneAdsConfig> Config() const;
  bool IsConfigured() const;

  void StartPreDownloadingVideos();
  // The local file, or the empty text on failure.
  Task<std::string> DownloadAndDoEverything(std::string url);
  void CleanupUnusedVideoFiles(const std::vector<std::string>& currentVideoUrls);

  std::map<std::string, Task<std::string>> DownloadTasks;  // The latest of each address.
  std::map<std::string, std::string> DownloadedFilePaths;
  std::vector<std::string> DownloadedVideos;  // In completion order.

 private:
  Handle<AdManager> adManager;
  std::shared_ptr<IProxy> proxy;
};

}  // namespace Corvane::Ads::CorvaneAds
