/*
 * Maps the own ads' JSON members to their records and reads them from the ads configuration,
 * keeping the last reading so that frequent callers do not parse it again.
 */
#include "kit/ads/own/corvane_ads_config.h"

#include "kit/ads/ads_config.h"
#include "kit/core/sdk.h"

namespace Corvane::Ads::CorvaneAds {

void CorvaneCreative::Members(JsonMembers& m) {
  m("id", Id);
  m("video_url", VideoUrl);
  m("redirect_url", RedirectUrl);
  m("probability", Probability);
  m("close_button_delay_time", CloseButtonDelayTime);
}

void CorvaneInterstitialsConfig::Members(JsonMembers& m) {
  m("creatives", Creatives);
  m("per_session_impression_limit", PerSessionImpressionLimit);
  m("enable_probability", EnableProbability);
}

void CorvaneAdsConfig::Members(JsonMembers& m) { m("interstitials", Interstitials); }

std::shared_ptr<const CorvaneAdsConfig> CorvaneAdsConfig::Of(const std::shared_ptr<const AdsConfig>& config) {
  if (!config || !config->CorvaneAds.IsObject()) return nullptr;
  // A configuration is replaced whole, never changed, so one reading serves it for as long as it is in force.
  struct Cache {
    std::weak_ptr<const AdsConfig> source;
    std::shared_ptr<const CorvaneAdsConfig> read;
  };
  Cache& cache = Static<Cache>();
  // The cache holds the source weakly, so it does not keep an old configuration alive. A source
  // that is gone locks to null, which cannot equal the config checked above.
  if (cache.source.lock() == config) return cache.read;
  std::shared_ptr<const CorvaneAdsConfig> read;
  try {
    read = std::make_shared<const CorvaneAdsConfig>(config->CorvaneAds.As<CorvaneAdsConfig>());
  } catch (const JsonError& error) {
    SDK::Logger().Error("[CRVSDK][Ads][Corvane] The corvane_ads configuration cannot be read: {}", error.what());
  }
  // A failed reading is kept too, as null, so its error is logged once and not at every call.
  cache = {config, read};
  return read;
}

}  // namespace Corvane::Ads::CorvaneAds
