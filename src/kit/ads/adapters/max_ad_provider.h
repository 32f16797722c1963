// The default mediation, "max": it drives the platform's mediation library and turns that library's callbacks into the
// provider's events. An ad counts as shown when the library reports its revenue.
#pragma once

#include "kit/ads/ad_provider.h"
#include "kit/ads/adapters/bid_partner.h"
#include "prelude.h"

namespace Corvane::Ads::MAX {

class MAXAdProvider : public AdProvider {
 public:
  static constexpr const char *MaxCpmFloorKey = "pB2Ux", *MaxDisableAutoRetriesKey = "disable_auto_retries";

  MAXAdProvider() : AdProvider("max", "[AppLovinSdk] CRV") {}

  void RequestInterstitial(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings& settings) override;
  void RequestRewardedVideo(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings& settings) override;
  void ShowInterstitial(const std::string& adUnitId, std::function<void()> callback) override;
  void ShowRewardedVideo(const std::string& adUnitId, std::function<void(bool)> callback) override;
  bool HasExpired(AdType type, const std::string& adUnitId) override;

  void ShowBanner(BannerPosition position, float cpmFloor) override;
  void HideBanner() override;
  BannerType GetBannerType() const override;
  void ShowMediationDebugger() override;

 private:
  struct PendingShow {
    std::string adUnitId;
    std::function<void(bool)> callback;
    bool rewarded = false;
  };
  struct Banner {
    std::string adUnitId;
    BannerPosition position;
    float cpmFloor;
  };

  // It waits for the library without a time limit.
  Task<> InitNetwork() override;
  void DisableSequentialLoadingForAdUnits() const;
  std::optional<std::vector<std::string>> AdUnitsToInit() const;
  void Subscribe(AdType type);
  void Request(AdType type, const std::string& adUnitId, float cpmFloor, bool retry);
  void Show(AdType type, const std::string& adUnitId, std::function<void(bool)> callback);
  void EndShow(std::vector<PendingShow>::iterator show);
  std::string BannerID() const;

  // Oldest first. There are several when a show is asked for during another, and each has a caller who waits.
  std::vector<PendingShow> shows_;
  std::optional<Banner> banner_;
  std::unique_ptr<MAXBidPartnerHelper> bidPartner_;
};

}  // namespace Corvane::Ads::MAX
