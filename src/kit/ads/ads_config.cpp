/*
 * Binds the JSON keys of the advertising config to the fields of its records, one Members function
 * for each record, with nested records bound by their own. The quoted keys are the contract with
 * whoever writes the JSON: a field can be renamed freely, but a changed key no longer matches
 * existing configs. Validate then checks what a single record cannot know, namely how slots relate
 * to each other, and collects errors in the result instead of stopping at the first.
 */
#include "kit/ads/ads_config.h"

#include "kit/core/validation.h"

namespace Corvane::Ads {

void NewcomersRestriction::Members(JsonMembers& m) {
  m("first_session_only", FirstSessionOnly);
  m("block_first_impressions", BlockFirstImpressions);
  m("block_first_seconds", BlockFirstSeconds);
  // Rule binds the same key to a field of its own, so the two settings are independent and each
  // must be given in its own object.
  m("timer_counts_in_background", TimeCountsInBackground);
}

void Rule::Members(JsonMembers& m) {
  // Time rules and count rules share this one flat record, so members for both stand side by side
  // under the same object.
  m("type", Type);
  m("min_time_between_interstitials", MinTimeBetweenInterstitials);
  m("min_time_adjustment", MinTimeAdjustment);
  m("min_time_multiplier", MinTimeMultiplier);
  m("min_time_min_value", MinTimeMinValue);
  m("min_time_max_value", MinTimeMaxValue);
  m("min_time_placements", MinTimePlacements);
  m("min_time_between_interstitials_per_network", MinTimeBetweenInterstitialsPerNetwork);
  m("timer_counts_in_background", TimerCountsInBackground);
  m("reset_timer_after_rewarded_video", ResetTimerAfterRewardedVideo);
  m("reset_timer_after_interstitial", ResetTimerAfterInterstitial);
  m("key", Key);
  m("min_count_between_interstitials", MinCountBetweenInterstitials);
}

void Group::Members(JsonMembers& m) {
  m("operator", Operator);
  m("rules", Rules);
}

void FrequencyRestrictions::Members(JsonMembers& m) {
  m("operator", Operator);
  // The key is "rules" at both levels: here it holds groups, and inside a group it holds single
  // rules. The nesting is therefore {"rules": [{"rules": [{"type": ...}]}]}, with an "operator" of
  // its own at each level.
  m("rules", Groups);
}

void ImpressionRestrictions::Members(JsonMembers& m) { m("min_cpm_value", MinCpmValue); }

void Restrictions::Members(JsonMembers& m) {
  m("newcomers_restrictions", NewcomersRestrictions);
  m("ad_frequency_restrictions", FrequencyRestrictions);
  m("impression_restrictions", ImpressionRestrictions);
}

void PlacementConfig::Members(JsonMembers& m) {
  m("interstitial_probability", InterstitialProbability);
  m("interstitial_back_to_back_frequency", BackToBackFrequency);
  // In a placement "interstitial" holds the restrictions, while in the ranking multiplier the same
  // key holds rankings.
  m("interstitial", Restrictions);
}

void NewcomersCpmRestriction::Members(JsonMembers& m) {
  m("initial_floor", InitialFloor);
  m("static_decrease", StaticDecrease);
  m("multiplier_decrease", MultiplierDecrease);
  m("applies_for_first_n_ad_checks", AppliesForFirstNAdChecks);
}

void NetworkRankingMultiplier::Members(JsonMembers& m) { m("interstitial", InterstitialRankings); }

void PostBidCpmRange::Members(JsonMembers& m) {
  m("min", Min);
  m("initial", Initial);
  m("max", Max);
  m("step", Step);
}

void WaterfallLine::Members(JsonMembers& m) {
  m("type", Type);
  m("value", Value);
}

void BidPartnerSettings::Members(JsonMembers& m) {
  m("ios_sdk_key", IosSdkKey);
  m("android_sdk_key", AndroidSdkKey);
  m("ios_banner_id", IosBannerId);
  m("android_banner_id", AndroidBannerId);
  m("ios_leaderboard_id", IosLeaderboardId);
  m("android_leaderboard_id", AndroidLeaderboardId);
  m("ios_interstitial_id", IosInterstitialId);
  m("android_interstitial_id", AndroidInterstitialId);
}

void FirstPartyDataSettings::Members(JsonMembers& m) { m("first_party_data", FirstPartyData); }

void PostBidCpmWaterfall::Members(JsonMembers& m) { m("lines", Lines); }

void PostBidRewardedVideoConfig::Members(JsonMembers& m) {
  m("google_ios_id", GoogleIOSId);
  m("google_android_id", GoogleAndroidId);
  // The range and the waterfall may both be present. The post-bid floor provider then takes its
  // floor from the waterfall, yet goes on counting range steps.
  m("cpm_range", CpmRange);
  m("cpm_waterfall", CpmWaterfall);
  m("request_count_limit", RequestCountLimit);
}

void PostBidConfig::Members(JsonMembers& m) { m("rewarded_video", RewardedVideo); }

void AdUnitData::Members(JsonMembers& m) {
  m("mediation", Mediation);
  m("ios_adunit_id", IosAdUnitId);
  m("android_adunit_id", AndroidAdUnitId);
  m("tag", Tag);
  // Takes the members that have no line above, so a key that is given its own line moves out of
  // customData.
  m.Rest(customData);
}

void CpmFloorSettings::Members(JsonMembers& m) {
  m("range", Range);
  m("waterfall", Waterfall);
}

void AdUnitDataExtended::Members(JsonMembers& m) {
  // The ids sit in a nested object, which keeps the limit, multiplier and floor beside it out of
  // that object's customData.
  m("adunit", AdUnit);
  m("request_count_limit", RequestLimitCount);
  m("ranking_multiplier", RankingMultiplier);
  m("cpm_floor", CpmFloor);
}

void RefreshSettings::Members(JsonMembers& m) {
  m("period", Period);
  m("period_increment_value", PeriodIncrementValue);
  m("period_max_value", PeriodMaxValue);
}

void AdSlotLayoutData::Members(JsonMembers& m) {
  // The name of another slot in the same list, or empty for a slot without a parent.
  // AdSlotsConfig::Validate checks it.
  m("parent", Parent);
  m("adunits", AdUnits);
  m("refresh_settings", PeriodRefreshSettings);
}

void AdSlotsConfig::Members(JsonMembers& m) { m("adslots", AdSlots); }

void MaxAdUnitData::Members(JsonMembers& m) {
  m("ios_adunit_id", IosAdUnitId);
  m("android_adunit_id", AndroidAdUnitId);
  m("tag", Tag);
  m("cpm_floor", CpmFloor);
  m("request_count_limit", RequestCountLimit);
  m("retry_enabled", RetryEnabled);
  m("sequential_loading_enabled", SequentialLoadingEnabled);
}

void MAXSettings::Members(JsonMembers& m) { m("selective_init", SelectiveInit); }

void AdsConfig::Members(JsonMembers& m) {
  m("mediation", Mediation);
  m("placements", Placements);
  m("newcomers_cpm_restrictions", NewcomersCpmRestriction);
  m("ads_enable_rewarded_instead_interstitial", EnableRewardedInsteadInterstitial);
  m("ads_enable_interstitial_instead_rewarded", EnableInterstitialInsteadRewarded);
  m("network_ranking_multiplier", NetworkRankingMultiplier);
  m("enable_banners", EnableBanners);
  m("banner_position", BannerPosition);
  m("banner_cpm_floor", BannerCpmFloor);
  // Whether the two slot lists are present matters, not just what they contain: FindSlot and
  // Validate test for it, and a rewarded list stops the post-bid adapter from making its built-in
  // unit.
  m("interstitial_adslots", InterstitialAdSlots);
  m("rewarded_video_adslots", RewardedAdSlots);
  // At the top level the refresh values are three flat keys, whereas a slot nests its own under
  // "refresh_settings".
  m("ad_request_refresh_period", Refresh.Period);
  m("ad_request_refresh_period_increment_value", Refresh.PeriodIncrementValue);
  m("ad_request_refresh_period_max_value", Refresh.PeriodMaxValue);
  m("interstitial_request_throttling", InterstitialRequestThrottlingThreshold);
  m("rewarded_video_request_throttling", RewardedVideoRequestThrottlingThreshold);
  m("interstitial_prefetch_delay", InterstitialPrefetchDelay);
  m("rewarded_video_prefetch_delay", RewardedVideoPrefetchDelay);
  m("max_rewarded_videos", MaxRewardedVideos);
  m("rewarded_cpm_floor", RewardedCpmFloor);
  m("postbid", PostBid);
  m("max", MAXSettings);
  m("corvane_ads", CorvaneAds);
  m("amazon", AmazonSettings);
  m("liftoff", LiftoffSettings);
}

const AdSlotLayoutData* AdsConfig::FindSlot(AdType type, const std::string& name) const {
  const auto& slots = SlotsOf(type);
  // Null when this ad type has no slot list, so callers must test the result. A slot that is found
  // belongs to this config record, which must be kept alive while the pointer is in use.
  return slots ? slots->AdSlots.Find(name) : nullptr;
}

void AdSlotsConfig::Validate(ValidationResult& result) const {
  // Maps each unit id to the first slot that used it. The map covers one list, so an id shared by
  // an interstitial slot and a rewarded slot is not reported.
  std::map<std::string, std::string> slotOfUnit;
  for (const auto& [name, slot] : AdSlots) {
    for (const AdUnitDataExtended& entry : slot.AdUnits) {
      const std::string& id = entry.AdUnit.AdUnitId();
      // Units without an id are skipped, or two of them would be reported as duplicates of each
      // other.
      if (id.empty()) continue;
      // An existing entry is left as it was. If "a1" is met in slot "main" and then in "backup",
      // the second insert fails and the error names "backup" and "main". An id repeated within one
      // slot is reported too, with that slot named twice.
      if (const auto [earlier, isNew] = slotOfUnit.try_emplace(id, name); !isNew)
        result.AddError(
            fmt::format(R"(Adunit "{}" is added to two adslots: "{}" and "{}")", id, name, earlier->second));
    }
  }
  // Parents are looked up in the full list, so a slot may name a parent that comes after it.
  for (const auto& [name, slot] : AdSlots)
    if (!slot.Parent.empty() && !AdSlots.contains(slot.Parent))
      result.AddError(fmt::format(R"(Adslot "{}" has invalid parent "{}")", name, slot.Parent));
}

void AdsConfig::Validate(ValidationResult& result) const {
  // A missing list is valid and adds no error. The prefix tells apart errors from the two lists,
  // whose messages otherwise read alike.
  if (InterstitialAdSlots)
    ValidatableExtensions::ValidateWithPrefix(*InterstitialAdSlots, result, "InterstitialAdSlots");
  if (RewardedAdSlots) ValidatableExtensions::ValidateWithPrefix(*RewardedAdSlots, result, "RewardedAdSlots");
}

}  // namespace Corvane::Ads
