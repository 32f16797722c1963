// A selector lists the units that could serve a show, the best first: loaded ones before others, then by ranking
// revenue. Where the configuration lets the other format stand in and it comes first, the selector writes why into the
// analytics parameters: "swap_reason" is "cpm" when it pays more, and "no_fill" when there was nothing else.
#pragma once

#include "kit/ads/ad_slots.h"
#include "prelude.h"

namespace Corvane::Ads {

struct IAdUnitSelector {
  virtual ~IAdUnitSelector() = default;
  virtual AdUnitList Select(JsonObject& customAnalyticsParams) const = 0;
};

namespace AdUnitSelectorHelper {

AdUnitList CollectAdUnits(const AdSlotLoaders& loaders);
// With none loaded, the first configured unit, or else the first. Null only for an empty list.
std::shared_ptr<IAdUnit> SelectAdUnitWithMaximumRevenue(const AdUnitList& units);
// The format that may stand in for this one, if any.
std::optional<AdType> SubstituteFor(AdType type, const AdsConfig& config);

}  // namespace AdUnitSelectorHelper

// Over all slots of a format.
class AdSlotAdUnitSelector : public IAdUnitSelector {
 public:
  AdSlotAdUnitSelector(AdManager& manager, AdType type) : manager_(manager), type_(type) {}
  AdUnitList Select(JsonObject& customAnalyticsParams) const override;

 private:
  AdManager& manager_;
  const AdType type_;
};

// For rewarded videos without configured slots: a loaded post-bid unit, and then the mediation's best.
class RewardedVideoAdUnitSelector : public IAdUnitSelector {
 public:
  explicit RewardedVideoAdUnitSelector(AdManager& manager) : manager_(manager) {}
  AdUnitList Select(JsonObject& customAnalyticsParams) const override;

 private:
  AdManager& manager_;
};

}  // namespace Corvane::Ads
