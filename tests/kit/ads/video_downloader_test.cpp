#include "kit/ads/own/video_downloader.h"

#include "engine/io/files.h"
#include "engine/net/http.h"
#include "kit/core/file_downloader.h"
#include "kit/core/logging.h"
#include "tests/kit/ads/ads_test.h"

namespace Testing {
namespace {

using Corvane::Ads::CorvaneAds::VideoDownloader;

class OwnVideoCache : public AdsTest {
 protected:
  OwnVideoCache() {
    Corvane::Logging::LoggerFactory::Default().Settings.SetLevel(Corvane::Logging::LogLevel::Info);
    Http::Get().Route("cdn.test", [this](const HttpRequest& request) {
      requests.push_back(request.url);
      if (failing.contains(request.url)) return HttpResponse{.status = 404, .error = "gone"};
      return HttpResponse{.status = 200, .body = damaged.contains(request.url) ? "damaged" : clip};
    });
  }
  static std::string Creative(std::string_view id, std::string_view url) {
    return fmt::format(R"({{"id": "{}", "video_url": "{}", "redirect_url": "https://example.com", "probability": 1,
                         "close_button_delay_time": 2}})",
                       id, url);
  }
  // Applies a configuration with these creatives, or without the object for none, and lets the downloads finish.
  void Apply(const std::optional<std::vector<std::string>>& creatives) {
    std::vector<std::string> members{R"("max_rewarded_videos": [])"};
    if (creatives)
      members.push_back(
          fmt::format(R"("corvane_ads": {{"interstitials": {{"creatives": [{}]}}}})", Join(*creatives, ",")));
    if (!downloader) {
      Start(members);
      downloader.emplace(Ads(), Ads().Proxy);
    } else {
      Configure(members);
      Corvane::SDK::RemoteConfig().NewValuesFetched(JsonObject());
      RunFrames(2);
    }
    downloader->StartPreDownloadingVideos();
    RunSeconds(0.5);
  }

  std::optional<VideoDownloader> downloader;
  std::vector<std::string> requests;
  std::set<std::string> failing, damaged;
  const std::string clip = *Files::Read(QUENDRIX_FIXTURES "/video/eight_frames.webm");
};

TEST_F(OwnVideoCache, EachConfiguredVideoIsFetchedOnceAndAVideoThatLeavesLosesItsFile) {
  failing = {"https://cdn.test/c.webm"};
  Apply({{Creative("a", "https://cdn.test/a.webm"), Creative("b", "https://cdn.test/b.webm"), Creative("e", ""),
          Creative("c", "https://cdn.test/c.webm")}});
  EXPECT_EQ(downloader->DownloadedVideos.size(), 2);
  EXPECT_FALSE(downloader->DownloadedFilePaths.contains("https://cdn.test/c.webm")) << "its download failed";
  const std::string a = downloader->DownloadedFilePaths.at("https://cdn.test/a.webm");
  const std::string b = downloader->DownloadedFilePaths.at("https://cdn.test/b.webm");
  EXPECT_EQ(Files::Read(a), clip);
  EXPECT_TRUE(Logged("Creative with ID e has empty video URL"));

  // A second update asks again, and the kit's cache answers without a transfer.
  Apply({{Creative("b", "https://cdn.test/b.webm")}});
  EXPECT_EQ(std::ranges::count(requests, "https://cdn.test/b.webm"), 1);
  EXPECT_THAT(downloader->DownloadedVideos, ElementsAre("https://cdn.test/b.webm"));
  EXPECT_FALSE(Files::Exists(a));
  EXPECT_TRUE(Files::Exists(b));

  Apply(std::nullopt);
  EXPECT_THAT(downloader->DownloadedVideos, IsEmpty());
  EXPECT_FALSE(Files::Exists(b));
}

// A file is offered only once its first frame decodes; one that does not, or that failed to play, is deleted, and the
// next predownload fetches it again.
TEST_F(OwnVideoCache, AVideoThatDoesNotPlayIsDeletedAndFetchedAgainByTheNextPredownload) {
  const std::string a = "https://cdn.test/a.webm", b = "https://cdn.test/b.webm";
  const auto fileOf = [](const std::string& url) {
    return Corvane::FileDownloader::Instance().LocalFilenameForUrl(url);
  };
  // The addresses fetched since the last call.
  const auto fetched = [this] {
    const auto urls = std::exchange(requests, {});
    return std::set<std::string>(urls.begin(), urls.end());
  };
  const std::vector<std::string> both{Creative("a", a), Creative("b", b)};
  damaged = {b};
  Apply(both);
  EXPECT_THAT(downloader->DownloadedVideos, ElementsAre(a));
  EXPECT_FALSE(Files::Exists(fileOf(b)));
  EXPECT_TRUE(Logged("Downloaded video is unusable: https://cdn.test/b.webm"));
  fetched();
  damaged.clear();
  Apply(both);
  EXPECT_THAT(downloader->DownloadedVideos, ElementsAre(a, b));
  EXPECT_THAT(fetched(), ElementsAre(b));

  // A video that failed to play is offered no more, until the next predownload has fetched it.
  downloader->SetAside(a);
  EXPECT_THAT(downloader->DownloadedVideos, ElementsAre(b));
  EXPECT_FALSE(Files::Exists(fileOf(a)));
  Apply(both);
  EXPECT_THAT(downloader->DownloadedVideos, ElementsAre(b, a));
  EXPECT_THAT(fetched(), ElementsAre(a));

  // The next run checks the copy on disk, which has been damaged since.
  Files::Write(fileOf(a), "damaged");
  downloader.emplace(Ads(), Ads().Proxy);
  Apply(both);
  EXPECT_THAT(downloader->DownloadedVideos, ElementsAre(b));
  EXPECT_FALSE(Files::Exists(fileOf(a)));
  Apply(both);
  EXPECT_THAT(downloader->DownloadedVideos, ElementsAre(b, a));
  EXPECT_THAT(fetched(), ElementsAre(a));
}

// Opening the decoder and decoding a frame take longer than a frame, so the check is made away from the frames.
TEST_F(OwnVideoCache, AVideoIsCheckedOffTheFrame) {
  const std::string a = "https://cdn.test/a.webm", b = "https://cdn.test/b.webm";
  Apply({{Creative("a", a), Creative("b", b)}});
  const auto fileOf = [](const std::string& url) {
    return Corvane::FileDownloader::Instance().LocalFilenameForUrl(url);
  };
  Files::Write(fileOf(b), "damaged");
  // The next run checks its copies on disk again.
  downloader.emplace(Ads(), Ads().Proxy);
  const Task<std::string> good = downloader->DownloadAndDoEverything(a), bad = downloader->DownloadAndDoEverything(b);
  EXPECT_FALSE(good.IsDone());
  EXPECT_FALSE(bad.IsDone());
  EXPECT_TRUE(Files::Exists(fileOf(b)));
  RunFrames(5);
  EXPECT_EQ(good.Result(), fileOf(a).string());
  EXPECT_EQ(bad.Result(), "");
  EXPECT_THAT(downloader->DownloadedVideos, ElementsAre(a));
  EXPECT_FALSE(Files::Exists(fileOf(b)));

  // A video that the configuration drops while it is checked goes as the cleanup of those offered would have it.
  Apply({{Creative("a", a), Creative("b", b)}});
  downloader.emplace(Ads(), Ads().Proxy);
  downloader->StartPreDownloadingVideos();
  Configure({fmt::format(R"("corvane_ads": {{"interstitials": {{"creatives": [{}]}}}})", Creative("b", b))});
  Corvane::SDK::RemoteConfig().NewValuesFetched(JsonObject());
  downloader->StartPreDownloadingVideos();
  RunSeconds(0.5);
  EXPECT_THAT(downloader->DownloadedVideos, ElementsAre(b));
  EXPECT_FALSE(Files::Exists(fileOf(a)));
}

TEST_F(OwnVideoCache, AServerCannotHaveAFileOutsideTheCacheDeleted) {
  const auto precious = temp.path / "precious.txt";
  Files::Write(precious, "keep me");
  Apply({{Creative("local", precious.string()), Creative("a", "https://cdn.test/a.webm")}});
  EXPECT_THAT(downloader->DownloadedVideos, ElementsAre("https://cdn.test/a.webm")) << "a local path is refused";

  // Even one recorded by some other way is kept when its creative goes.
  downloader->DownloadedVideos.push_back(precious.string());
  downloader->DownloadedFilePaths[precious.string()] = precious.string();
  Apply({{Creative("a", "https://cdn.test/a.webm")}});
  EXPECT_TRUE(Files::Exists(precious));
  EXPECT_THAT(downloader->DownloadedVideos, ElementsAre("https://cdn.test/a.webm"));
}

}  // namespace
}  // namespace Testing
