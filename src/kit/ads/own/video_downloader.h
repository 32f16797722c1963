// The own video ads' cache: the video of every configured creative is fetched through the ads proxy's file download
// before any own ad is requested, and the file of a creative that left the configuration is deleted. A file is offered
// only once its first frame has decoded in this run; one that does not, or that fails to play later, is deleted so that
// the next predownload fetches it again. Only files in the kit downloader's folder are ever deleted, whatever address
// a server gives.
// The kit offers this to games; this game uses it in part.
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
  // For a video that failed to play: it is no longer offered, and its file goes.
  void SetAside(const std::string& url);

  std::map<std::string, Task<std::string>> DownloadTasks;  // The latest of each address.
  std::map<std::string, std::string> DownloadedFilePaths;
  std::vector<std::string> DownloadedVideos;  // In completion order.

 private:
  // Forgets the address and deletes its file. False when that fails.
  bool Remove(const std::string& url);

  Handle<AdManager> adManager;
  std::shared_ptr<IProxy> proxy;
};

}  // namespace Corvane::Ads::CorvaneAds
