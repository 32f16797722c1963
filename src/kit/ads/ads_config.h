// The whole remote tuning of ads: the record under "ad_remote_config". Times are seconds, memory is MiB, a CPM floor
// below 0 is no floor, and a request limit of -1 is no limit. An optional list that is absent is not an empty one.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "kit/ads/ads.h"
#include "prelude.h"

namespace Corvane {
struct ValidationResult;
}

namespace Corvane::Ads {

struct NewcomersRestriction {
  void Members(JsonMembers& m);

  bool FirstSessionOnly = false;
  int BlockFirstImpressions = 0;
  float BlockFirstSeconds = 0;
  bool TimeCountsInBackground = false;
};

struct Rule {
  void Members(JsonMembers& m);

  std::string Type;  // "time_based" or "custom". Any other passes.

  float MinTimeBetweenInterstitials = 0, MinTimeAdjustment = 0, MinTimeMultiplier = 1;
  float MinTimeMinValue = 0, MinTimeMaxValue = 0;  // 0 is no bound.
  // Whose shows start the timer: placement ids, "any_int", "any_rv" or "any". If absent, the two reset flags say.
  std::optional<std::vector<std::string>> MinTimePlacements;
  std::optional<OrderedMap<std::string, float>> MinTimeBetweenInterstitialsPerNetwork;
  bool TimerCountsInBackground = false, ResetTimerAfterRewardedVideo = false, ResetTimerAfterInterstitial = true;

  std::string Key;
  int MinCountBetweenInterstitials = 0;
};

// An operator is "and" or "or". Any other fails.
struct Group {
  void Members(JsonMembers& m);

  std::string Operator;
  std::vector<Rule> Rules;
};

struct FrequencyRestrictions {
  void Members(JsonMembers& m);

  std::string Operator;
  std::vector<Group> Groups;
};

struct ImpressionRestrictions {
  void Members(JsonMembers& m);

  double MinCpmValue = 0;
};

struct Restrictions {
  void Members(JsonMembers& m);

  std::optional<NewcomersRestriction> NewcomersRestrictions;
  std::optional<Ads::FrequencyRestrictions> FrequencyRestrictions;
  std::optional<Ads::ImpressionRestrictions> ImpressionRestrictions;
};

struct PlacementConfig {
  void Members(JsonMembers& m);

  float InterstitialProbability = 0;
  int BackToBackFrequency = -1;  // Single interstitials between two pairs; -1 for no pairs.
  Ads::Restrictions Restrictions;
};

struct NewcomersCpmRestriction {
  void Members(JsonMembers& m);

  float InitialFloor = 0, StaticDecrease = 0, MultiplierDecrease = 1;
  int AppliesForFirstNAdChecks = 0;
};

struct NetworkRankingMultiplier {
  void Members(JsonMembers& m);

  OrderedMap<std::string, float> InterstitialRankings;
};

struct PostBidCpmRange {
  void Members(JsonMembers& m);

  float Min = 0, Initial = 0, Max = 0, Step = 0;
};

struct WaterfallLine {
  void Members(JsonMembers& m);

  std::string Type;  // "fixed" or "multiplier".
  float Value = 0;
};

struct PostBidCpmWaterfall {
  void Members(JsonMembers& m);

  std::vector<WaterfallLine> Lines;
};

struct PostBidRewardedVideoConfig {
  void Members(JsonMembers& m);

  std::string GoogleIOSId, GoogleAndroidId;
  std::optional<PostBidCpmRange> CpmRange;
  std::optional<PostBidCpmWaterfall> CpmWaterfall;
  int RequestCountLimit = 1000;
};

struct PostBidConfig {
  void Members(JsonMembers& m);

  PostBidRewardedVideoConfig RewardedVideo;
};

struct AdUnitData {
  void Members(JsonMembers& m);
  // For the running platform.
  const std::string& AdUnitId() const { return AndroidAdUnitId; }
  // Throws when the value does not convert.
  template <class T>
  T GetCustomData(std::string_view key, T defaultValue) const {
    const Json* value = customData.Find(key);
    return value ? value->As<T>() : defaultValue;
  }

  std::string Mediation, IosAdUnitId, AndroidAdUnitId, Tag;
  JsonObject customData;  // Every other member.
};

struct CpmFloorSettings {
  void Members(JsonMembers& m);

  std::optional<PostBidCpmRange> Range;
  std::optional<PostBidCpmWaterfall> Waterfall;
};

struct AdUnitDataExtended {
  void Members(JsonMembers& m);

  AdUnitData AdUnit;
  int RequestLimitCount = -1;
  float RankingMultiplier = 1;
  CpmFloorSettings CpmFloor;
};

struct RefreshSettings {
  void Members(JsonMembers& m);

  float Period = 20, PeriodIncrementValue = 0, PeriodMaxValue = 20;
};

struct AdSlotLayoutData {
  void Members(JsonMembers& m);

  // A slot with a parent is requested only when that has filled, and with the parent's price as its base floor.
  std::string Parent;
  std::vector<AdUnitDataExtended> AdUnits;  // In waterfall order.
  std::optional<RefreshSettings> PeriodRefreshSettings;
};

struct AdSlotsConfig {
  void Members(JsonMembers& m);
  // Reports a unit id that is listed twice, and a parent that is no slot.
  void Validate(ValidationResult& result) const;

  OrderedMap<std::string, AdSlotLayoutData> AdSlots;
};

struct MaxAdUnitData {
  void Members(JsonMembers& m);
  const std::string& AdUnitId() const { return AndroidAdUnitId; }

  std::string IosAdUnitId, AndroidAdUnitId, Tag;
  float CpmFloor = 0;
  int RequestCountLimit = -1;
  bool RetryEnabled = true, SequentialLoadingEnabled = true;
};

struct MAXSettings {
  void Members(JsonMembers& m);

  bool SelectiveInit = false;
};

// The mediation's bid partner: its app key and its slot ids. All are account values that the server delivers.
struct BidPartnerSettings {
  void Members(JsonMembers& m);

  std::string IosSdkKey, AndroidSdkKey, IosBannerId, AndroidBannerId, IosLeaderboardId, AndroidLeaderboardId,
      IosInterstitialId, AndroidInterstitialId;
};

struct FirstPartyDataSettings {
  void Members(JsonMembers& m);

  std::optional<JsonObject> FirstPartyData;
};

struct AdsConfig {
  static constexpr std::string_view kRemoteKey = "ad_remote_config";

  void Members(JsonMembers& m);
  void Validate(ValidationResult& result) const;

  // Null when the placement is not listed.
  const PlacementConfig* FindPlacement(const std::string& id) const {
    return Placements ? Placements->Find(id) : nullptr;
  }
  const std::optional<AdSlotsConfig>& SlotsOf(AdType type) const {
    return type == AdType::Interstitial ? InterstitialAdSlots : RewardedAdSlots;
  }
  // Null when there is no such slot.
  const AdSlotLayoutData* FindSlot(AdType type, const std::string& name) const;

  std::optional<std::string> Mediation;

  // Without this map every placement may show an interstitial; with it, only those that it lists.
  std::optional<OrderedMap<std::string, PlacementConfig>> Placements;
  std::optional<Ads::NewcomersCpmRestriction> NewcomersCpmRestriction;
  bool EnableRewardedInsteadInterstitial = false, EnableInterstitialInsteadRewarded = false;
  Ads::NetworkRankingMultiplier NetworkRankingMultiplier;

  bool EnableBanners = false;
  Ads::BannerPosition BannerPosition{};
  float BannerCpmFloor = -1;

  std::optional<AdSlotsConfig> InterstitialAdSlots, RewardedAdSlots;
  RefreshSettings Refresh;  // For a slot that has none of its own.
  float InterstitialRequestThrottlingThreshold = -1, RewardedVideoRequestThrottlingThreshold = -1;
  float InterstitialPrefetchDelay = 0, RewardedVideoPrefetchDelay = 10;

  // These three serve where there are no rewarded slots.
  std::optional<std::vector<MaxAdUnitData>> MaxRewardedVideos;
  float RewardedCpmFloor = -1;
  PostBidConfig PostBid;

  Ads::MAXSettings MAXSettings;
  Json CorvaneAds;  // Read into its record by the own provider, which keeps the reading with each configuration.
  std::optional<BidPartnerSettings> AmazonSettings;
  FirstPartyDataSettings LiftoffSettings;
};

struct InterstitialPlacement {
  std::string Id;
};
struct RewardedVideoPlacement {
  std::string Id;
};

struct Placements {
  // No rule applies to it.
  static constexpr std::string_view AlwaysShow = "debug_always_show";
  inline static const InterstitialPlacement InterstitialAlwaysShow{std::string(AlwaysShow)};
  inline static const RewardedVideoPlacement RewardedVideoAlwaysShow{std::string(AlwaysShow)};

  // What the ads debug screen offers to show with.
  static const std::vector<InterstitialPlacement>& GetAllInterstitialPlacements() {
    static const std::vector all{InterstitialAlwaysShow};
    return all;
  }
  static const std::vector<RewardedVideoPlacement>& GetAllRewardedVideoPlacements() {
    static const std::vector all{RewardedVideoAlwaysShow};
    return all;
  }
};

}  // namespace Corvane::Ads
