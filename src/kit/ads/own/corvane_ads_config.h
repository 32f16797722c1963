// The own video ads' records, read from the "corvane_ads" object of the ads configuration.
#pragma once

#include "prelude.h"

namespace Corvane::Ads {
struct AdsConfig;
}

namespace Corvane::Ads::CorvaneAds {

struct CorvaneCreative {
  std::string Id;
  std::string VideoUrl;  // Also the creative's key in the video cache.
  std::string RedirectUrl;
  float Probability = 0;
  float CloseButtonDelayTime = 0;  // Seconds of playback.

  void Members(JsonMembers& m);
};

struct CorvaneInterstitialsConfig {
  std::optional<std::vector<CorvaneCreative>> Creatives;  // In priority order.
  int PerSessionImpressionLimit = 0;                      // 0 or less for none.
  bool EnableProbability = false;                         // By weight, or else in turn.

  void Members(JsonMembers& m);
};

struct CorvaneAdsConfig {
  std::optional<CorvaneInterstitialsConfig> Interstitials;

  void Members(JsonMembers& m);
  // Nothing without a configuration or its object. An object that cannot be read is logged and counts as absent.
  static std::shared_ptr<const CorvaneAdsConfig> Of(const std::shared_ptr<const AdsConfig>& config);
  bool HasCreatives() const { return Interstitials && Interstitials->Creatives && !Interstitials->Creatives->empty(); }
};

}  // namespace Corvane::Ads::CorvaneAds
