// Lets the mediation's bid partner bid in the mediation's auction. It starts the partner's library with the key of the
// ads configuration ("amazon"), asks for a bid for the run's first interstitial request and for each banner that the
// mediation makes, and hands the answer, bid or error, to the mediation as a local extra of that ad unit. With the
// module's debug logs on, the partner runs in its test mode.
#pragma once

#include "kit/ads/ads_config.h"
#include "prelude.h"

namespace Corvane::Ads {
class AdManager;
}

namespace Corvane::Ads::MAX {

class MAXBidPartnerHelper {
 public:
  static constexpr std::string_view ResponseKey = "amazon_ad_response", ErrorKey = "amazon_ad_error";

  explicit MAXBidPartnerHelper(AdManager& manager) : adManager_(manager) {}

  void Init(bool enableLogs);
  void LoadInterstitial(const std::string& adUnitId);
  void CreateBanner(const std::string& bannerAdUnitId, BannerType bannerType);

 private:
  // Null when the configuration has no bid partner.
  std::optional<std::string> Setting(std::string BidPartnerSettings::* member) const;

  Handle<AdManager> adManager_;
  bool sdkInitialized_ = false, isFirstInterstitialLoad_ = true;
};

}  // namespace Corvane::Ads::MAX
