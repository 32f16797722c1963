// The maker's own video ads: creatives listed in the ads configuration, downloaded ahead of time and played full
// screen by the module's own player. They fill interstitials at a revenue of 0, so they rank below every paid ad, and
// an ad counts as loaded at once when its video is on disk.
#pragma once

#include "kit/ads/ad_provider.h"
#include "kit/ads/own/corvane_ads_config.h"
#include "kit/ads/own/video_downloader.h"
#include "kit/ads/own/video_player.h"

namespace Corvane::Ads::CorvaneAds {

class CorvaneAdProvider : public AdProvider {
 public:
  // Not the kit's AdType: the values of the provider's own records.
  enum class AdType { Interstitial = 0, RewardedVideo = 1 };

  static constexpr float InterstitialRevenue = 0, RewardedRevenue = 0;
  static constexpr std::string_view UnitId = "corvane_interstitial";

  CorvaneAdProvider() : AdProvider("corvane") {}

  std::shared_ptr<const CorvaneAdsConfig> OwnConfig() const;
  bool IsConfigured() const;
  // Both units carry the same id.
  std::string InterstitialAdUnitId() const { return IsConfigured() ? std::string(UnitId) : ""; }
  std::string RewardedVideoAdUnitId() const { return InterstitialAdUnitId(); }

  void RequestInterstitial(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings&) override;
  void RequestRewardedVideo(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings&) override;
  void ShowInterstitial(const std::string& adUnitId, std::function<void()> callback) override;
  void ShowRewardedVideo(const std::string& adUnitId, std::function<void(bool)> callback) override;

  void OnSessionStart();
  void OnRemoteConfigUpdated();
  std::optional<CorvaneCreative> SelectCreativeByProbability();

  void OnInterstitialVideoClick();
  void OnInterstitialClosed(bool userWatchedEntireAd);
  void OnInterstitialErrored(const std::string& message);
  void OnRewardedVideoClicked();
  void OnRewardedClosed(bool userWatchedEntireAd);
  void OnRewardedErrored(const std::string& message);

  int interstitialImpressionsThisSession = 0;
  int selectCreativeCounter = 0;
  std::string currentCreativeId = "null";
  std::unique_ptr<VideoDownloader> videoDownloader;
  std::unique_ptr<VideoPlayer> videoPlayer;
  std::function<void()> interstitialCallback;
  std::string currentInterstitialAdUnit;
  std::optional<CorvaneCreative> selectedInterstitialCreative;
  std::function<void(bool)> rewardedCallback;
  std::string currentRewardedAdUnit;
  bool hasEarnedReward = false;
  std::optional<CorvaneCreative> selectedRewardedVideoCreative;

 private:
  Task<> InitNetwork() override;
  void InvalidateExpiredCreatives();
  Ads::AdInfo InfoOf(const std::string& adUnitId) const {
    return {adUnitId, std::string(Name), currentCreativeId, InterstitialRevenue};
  }
  // The failures of a show: the completion first, then the report.
  void FailToShow(Ads::AdType type, const std::string& adUnitId, const std::string& reason);
  // Has the chosen creative's video opened ahead of its show.
  void PrepareVideoOf(const CorvaneCreative& creative);
  // The local file of the creative to show, choosing again when an update dropped the one chosen. Throws the reason
  // of a failure as text.
  std::string PrepareShow(std::optional<CorvaneCreative>& selected, std::string_view invalidatedLog);
  // A video that failed to open or decode is offered no more, before anyone hears of the failure, since a second ad may
  // be chosen from inside. One that merely never started is kept: a slow device may be to blame.
  void SetAsideFailedVideo(const std::string& message);

  std::string playingVideoUrl_;

  std::optional<Random> random_;  // Drawn from only when creatives are chosen by weight.
};

}  // namespace Corvane::Ads::CorvaneAds
