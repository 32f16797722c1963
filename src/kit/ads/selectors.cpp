/*
 * Gathers the units that the ad manager's loaders and providers hold, and orders them for a show
 * by one comparison, IsPreferred. The slot selector merges and sorts whole lists, while the
 * rewarded one returns two units at most. Nothing is kept between calls, so each call judges the
 * units as they are then.
 */
#include "kit/ads/selectors.h"

#include "kit/ads/ad_manager.h"

namespace Corvane::Ads {
namespace {

using namespace AdUnitSelectorHelper;

bool IsLoaded(const std::shared_ptr<IAdUnit>& unit) { return unit && unit->IsLoaded; }

// Serves as the "less than" of sorting and of the minimum search, so the smallest is the best: a
// loaded unit at 0.01 precedes an unloaded one at 5.
bool IsPreferred(const std::shared_ptr<IAdUnit>& a, const std::shared_ptr<IAdUnit>& b) {
  return a->IsLoaded != b->IsLoaded ? a->IsLoaded : a->RankingRevenue() > b->RankingRevenue();
}

AdUnitList RewardedUnitsOf(const std::shared_ptr<AdProvider>& provider) {
  return provider && provider->RewardedVideoAdSlot ? provider->RewardedVideoAdSlot->AdUnits() : AdUnitList();
}

}  // namespace

AdUnitList AdUnitSelectorHelper::CollectAdUnits(const AdSlotLoaders& loaders) {
  AdUnitList units;
  for (const auto& loader : loaders) std::ranges::copy(loader->AdSlotLayout->AdUnits(), std::back_inserter(units));
  return units;
}

std::shared_ptr<IAdUnit> AdUnitSelectorHelper::SelectAdUnitWithMaximumRevenue(const AdUnitList& units) {
  if (units.empty()) return nullptr;
  // Loaded units come first in this ordering, so an unloaded best means that none is loaded.
  if (const auto& best = *std::ranges::min_element(units, IsPreferred); best->IsLoaded) return best;
  const auto configured = std::ranges::find_if(units, &IAdUnit::IsConfigured);
  return configured != units.end() ? *configured : units.front();
}

std::optional<AdType> AdUnitSelectorHelper::SubstituteFor(AdType type, const AdsConfig& config) {
  if (type == AdType::Interstitial && config.EnableRewardedInsteadInterstitial) return AdType::RewardedVideo;
  if (type == AdType::RewardedVideo && config.EnableInterstitialInsteadRewarded) return AdType::Interstitial;
  return std::nullopt;
}

AdUnitList AdSlotAdUnitSelector::Select(JsonObject& customAnalyticsParams) const {
  AdUnitList units = CollectAdUnits(manager_.LoadersOf(type_));
  // Taken before the substitutes join the list, or their loaded units would turn "no_fill" into
  // "cpm".
  const bool hasOwnAd = std::ranges::any_of(units, IsLoaded);
  if (const auto substitute = SubstituteFor(type_, *manager_.Config()))
    std::ranges::copy(CollectAdUnits(manager_.LoadersOf(*substitute)), std::back_inserter(units));

  // Own units were added first, and a stable sort keeps them ahead of substitutes that rank equal.
  std::stable_sort(units.begin(), units.end(), IsPreferred);
  if (!units.empty() && units.front()->Type != type_)
    customAnalyticsParams["swap_reason"] = hasOwnAd ? "cpm" : "no_fill";
  return units;
}

AdUnitList RewardedVideoAdUnitSelector::Select(JsonObject& customAnalyticsParams) const {
  AdUnitList units;
  // A loaded post-bid unit goes first, whatever the others pay.
  if (const AdUnitList postbid = RewardedUnitsOf(manager_.postbidAdProvider); !postbid.empty() && postbid[0]->IsLoaded)
    units.push_back(postbid[0]);

  auto choice = SelectAdUnitWithMaximumRevenue(RewardedUnitsOf(manager_.adProvider));
  if (manager_.Config()->EnableInterstitialInsteadRewarded) {
    const auto interstitial = SelectAdUnitWithMaximumRevenue(CollectAdUnits(manager_.LoadersOf(AdType::Interstitial)));
    if (IsLoaded(interstitial) && (!choice || IsPreferred(interstitial, choice))) {
      // Behind a post-bid unit the interstitial is only second, so no swap is reported.
      if (units.empty()) customAnalyticsParams["swap_reason"] = IsLoaded(choice) ? "cpm" : "no_fill";
      choice = interstitial;
    }
  }
  if (choice) units.push_back(choice);
  return units;
}

}  // namespace Corvane::Ads
