/*
 * Passes ad requests on to the kit's ad manager, which each command fetches afresh through
 * AdManager. That pointer can be null, so every command tests it and then does nothing, or reports
 * no video.
 */
#include "shared/services/ad_requests.h"

#include "kit/ads/ads.h"
#include "kit/core/sdk.h"
#include "shared/content/network_state.h"

namespace Kestrel {

std::shared_ptr<Corvane::Ads::IAdManager> AdManager() {
  return Corvane::SDKCore::GetModule<Corvane::Ads::IAdManager>();
}

void LeaveAdBreadcrumb(const std::string& key) { Corvane::SDK::SetCrashMetadata(key, DateTime::Now().ToString()); }

void RequestInterstitialCmd::Execute() {
  if (const auto ads = AdManager(); ads && !ads->HasCachedInterstitial()) ads->RequestInterstitial();
}

void RequestRewardedVideoCmd::Execute() {
  const auto ads = AdManager();
  // The null test must precede the calls on the manager. A video already cached stops a second
  // request.
  if (!IsOfflineQry::Execute() && ads && ads->Config() && ads->Initialized && !ads->HasCachedRewardedVideo())
    ads->RequestRewardedVideo();
}

bool GetRewardedVideoAdAvailableQry::Execute() {
  const auto ads = AdManager();
  return ads && ads->HasCachedRewardedVideo();
}

void ShowBannerAdCmd::Execute() {
  // Noted before the manager is looked up, so the attempt is recorded even without one.
  LeaveAdBreadcrumb("ShowBannerAdCmd");
  if (const auto ads = AdManager()) ads->ShowBanner();
}

void HideBannerAdCmd::Execute() {
  if (const auto ads = AdManager()) ads->HideBanner();
}

}  // namespace Kestrel
