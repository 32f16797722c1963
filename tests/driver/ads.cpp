/*
 * Gathers the state of the ads module, the mediation and the first-party data into one JSON object
 * for the driver, changing none of it.
 */
#include "tests/driver/ads.h"

#include "kit/ads/ad_manager.h"
#include "kit/ads/own/corvane_ad_provider.h"
#include "platform/ad_networks.h"
#include "platform/mediation.h"

namespace Kestrel {

Json DescribeAds() {
  using Corvane::Ads::AdType;
  // The registered module may be absent or of another class; either way the cast gives a null
  // pointer, and the answer is null.
  const auto manager =
      std::dynamic_pointer_cast<Corvane::Ads::AdManager>(Corvane::SDKCore::GetModule<Corvane::Ads::IAdManager>());
  if (!manager) return {};

  // Stays null unless the provider is the own one and its player has a canvas.
  Json video;
  const auto* own = dynamic_cast<const Corvane::Ads::CorvaneAds::CorvaneAdProvider*>(manager->corvaneAdProvider.get());
  if (own && own->videoPlayer && own->videoPlayer->Canvas())
    video = JsonObject{{"creative", own->currentCreativeId},
                       {"closeButton", own->videoPlayer->Canvas()->HasShownCloseButton()}};

  // Made an object from the start, so a run without bids answers with an empty object rather than
  // null.
  Json bids = JsonObject();
  for (const auto& [unit, extras] : Platform::Mediation::Get().localExtras) {
    Json values = JsonObject();
    for (const auto& [key, value] : extras) values.Set(key, value);
    bids.Set(unit, std::move(values));
  }
  const auto& firstParty = Platform::FirstPartyData::Get().last30DaysUserPltvUsd;
  Corvane::Ads::AdStats& stats = manager->Stats;
  return JsonObject{{"showing", manager->IsShowingAd},
                    {"ownVideo", std::move(video)},
                    {"displayFailures", stats.Of(AdType::Interstitial).DisplayFailureCount +
                                            stats.Of(AdType::RewardedVideo).DisplayFailureCount},
                    {"bidPartner", std::move(bids)},
                    {"firstPartyValue", firstParty ? Json(*firstParty) : Json()}};
}

}  // namespace Kestrel
