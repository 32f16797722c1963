/*
 * Fetches bids from the partner and passes them on to the mediation. Init has to succeed first:
 * until it sets sdkInitialized_, LoadInterstitial and CreateBanner return without asking. Each of
 * them then looks up its slot id in the current configuration and leaves the rest to LoadBid,
 * whose callbacks store the answer.
 */
#include "kit/ads/adapters/bid_partner.h"

#include "kit/ads/ad_manager.h"
#include "platform/ad_networks.h"
#include "platform/mediation.h"

namespace Corvane::Ads::MAX {
namespace {

using Platform::BidPartner;
using Platform::Mediation;

// An answer goes to the mediation's ad unit under the key of its kind.
void LoadBid(BidPartner::Request request, Mediation::Format format, const std::string& adUnitId) {
  // Makes one callback per key. Each owns copies of the format and the id, since the answer may
  // come after LoadBid has returned.
  const auto handOn = [format, adUnitId](std::string_view key) {
    return [format, adUnitId, key](std::string answer) {
      Mediation::Get().SetLocalExtraParameter(format, adUnitId, key, std::move(answer));
    };
  };
  BidPartner::Get().LoadAd(std::move(request), handOn(MAXBidPartnerHelper::ResponseKey),
                           handOn(MAXBidPartnerHelper::ErrorKey));
}

}  // namespace

// Returns a copy, because the configuration is held here only during the call.
std::optional<std::string> MAXBidPartnerHelper::Setting(std::string BidPartnerSettings::* member) const {
  const auto config = adManager_->Config();
  if (!config->AmazonSettings) return std::nullopt;
  return (*config->AmazonSettings).*member;
}

void MAXBidPartnerHelper::Init(bool enableLogs) {
  const auto key = Setting(&BidPartnerSettings::AndroidSdkKey);
  if (!key || key->empty())
    return AdsLog().Warning("Amazon sdk key is null or empty, please double check that it's properly configured");
  try {
    BidPartner& partner = BidPartner::Get();
    partner.Initialize(*key);
    if (enableLogs) {
      partner.EnableLogging(true);
      partner.EnableTesting(true);
    }
    // Reached only if nothing above threw; after an exception the helper stays off.
    sdkInitialized_ = true;
  } catch (const std::exception&) {
    AdsLog().Exception();
  }
}

void MAXBidPartnerHelper::LoadInterstitial(const std::string& adUnitId) {
  if (!sdkInitialized_ || !isFirstInterstitialLoad_) return;
  const auto slot = Setting(&BidPartnerSettings::AndroidInterstitialId);
  if (!slot || slot->empty()) return AdsLog().Warning("Amazon interstitial id is null or empty");
  // Cleared only once a slot id is found, so a missing id leaves the chance to a later request.
  isFirstInterstitialLoad_ = false;
  LoadBid({.slotId = *slot}, Mediation::Format::Interstitial, adUnitId);
}

void MAXBidPartnerHelper::CreateBanner(const std::string& bannerAdUnitId, BannerType bannerType) {
  if (!sdkInitialized_) return;
  // Any type but Banner takes the leaderboard's id and its size of 728 by 90.
  const bool phone = bannerType == BannerType::Banner;
  const auto slot = Setting(phone ? &BidPartnerSettings::AndroidBannerId : &BidPartnerSettings::AndroidLeaderboardId);
  if (!slot || slot->empty())
    return AdsLog().Warning("Amazon {} id is null or empty", phone ? "banner" : "leaderboard");
  LoadBid({.slotId = *slot, .width = phone ? 320 : 728, .height = phone ? 50 : 90}, Mediation::Format::Banner,
          bannerAdUnitId);
}

}  // namespace Corvane::Ads::MAX
