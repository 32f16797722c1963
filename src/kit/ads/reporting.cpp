/*
 * Turns what happens to ads into stored counts, log lines, analytics events and revenue records.
 * An event for one format gets its full name first, then its mediation, then an optional debug
 * line, and leaves through SendAdEvent, which drops it when there is no pipeline. The payload
 * helpers fill in the fields of a unit or an ad before the event is logged. Impression counts live
 * in the preferences, from which the pipeline's counters can be set again.
 */
#include "kit/ads/reporting.h"

#include "engine/io/preferences.h"
#include "kit/ads/ad_manager.h"
#include "kit/analytics/pipeline.h"
#include "kit/analytics/revenue.h"
#include "kit/core/storage.h"

namespace Corvane::Ads {

int AdStats::Counts::ImpressionLifetimeCount() const { return Preferences::GetInt(lifetimeKey); }
void AdStats::Counts::CountImpression() const { PreferencesEx::Increment(lifetimeKey); }
// The counter is stored, so ids go on from the last run and do not start again.
int AdStats::NextFunnelId() { return PreferencesEx::Increment("CRV_AdManager_FunnelIdCounter"); }
int AdStats::ImpressionLifetimeCount() const {
  return Interstitial.ImpressionLifetimeCount() + Rewarded.ImpressionLifetimeCount();
}

// Only a stored 1 means on; any other number reads as off.
bool IAdManager::DebugLogsEnabled() { return Preferences::GetInt(DebugLogsPrefsKey) == 1; }
void IAdManager::SetDebugLogsEnabled(bool enabled) { Preferences::SetInt(DebugLogsPrefsKey, enabled); }

const Logging::ILogger& AdsLog(std::string_view tag) {
  std::vector<std::string_view> tags{Logging::SdkTag, "Ads"};
  if (!tag.empty()) tags.push_back(tag);
  return Logging::LoggerFactory::Default().GetLogger(tags);
}

// Every type but Interstitial gets the rewarded names, so a further format needs its own branch
// here. The tables are static, so the reference stays valid.
const FormatNames& FormatNames::Of(AdType type) {
  static constexpr FormatNames kInterstitial{"Interstitial", "interstitial", "interstitial", "interstitial", "int"};
  static constexpr FormatNames kRewarded{"Rewarded", "rewarded", "rewardedVideo", "rewarded video", "rw"};
  return type == AdType::Interstitial ? kInterstitial : kRewarded;
}

void SendAdEvent(IProxy& proxy, std::string eventName, JsonObject payload) {
  if (const auto analytics = proxy.Analytics())
    analytics->SendEvent(
        {.Name = std::move(eventName), .Categories = {"Global", "Ads", "MemoryInfo"}, .Payload = std::move(payload)});
}

void Merge(JsonObject& to, const JsonObject& from) {
  for (const auto& [key, value] : from) to[key] = value;
}

// The mediation goes in before the debug line is built, so that the line shows the payload as
// sent. Without a provider it is the empty text. The name and payload are moved away only in the
// last call, after the log has read them.
void AnalyticsHelper::LogEvent(std::string eventName, JsonObject payload) const {
  const auto& provider = manager_.adProvider;
  payload.try_emplace("mediation", provider ? provider->Name : "");
  if (IAdManager::DebugLogsEnabled()) {
    std::string entries;
    for (const auto& [key, value] : payload) entries += fmt::format("{}={}, ", key, value.ToString());
    Log::Info(R"({} LogEvent "{}" {{ {} }})", provider ? provider->NativeLogPrefix : "", eventName, entries);
  }
  SendAdEvent(*manager_.Proxy, std::move(eventName), std::move(payload));
}

void AnalyticsHelper::LogEvent(std::string_view stem, AdType type, JsonObject payload) const {
  LogEvent(fmt::format("{}_{}", stem, FormatNames::Of(type).event), std::move(payload));
}

// The amount is what one impression earned, in US dollars, not a price for a thousand.
void AnalyticsHelper::ProcessAdRevenue(const AdInfo& info, const std::string& mediation,
                                       std::string_view adFormat) const {
  manager_.Proxy->TrackAdRevenue(
      {Decimal::FromDouble(info.Revenue), "USD", mediation, info.NetworkName, info.AdUnitId, std::string(adFormat)});
}

// The counts are set, not added, so running this again does no harm. With 3 interstitial and 2
// rewarded impressions stored, the common counter becomes 5. The names must match those LogEvent
// builds from "Ad_Impression" and the format.
void AnalyticsHelper::MigrateAnalyticsMilestones() const {
  const auto analytics = manager_.Proxy->Analytics();
  if (!analytics) return;
  IEventCounter& counter = analytics->EventCounter();
  const AdStats& stats = manager_.Stats;
  counter.SetEventCount("Ad_Impression_Interstitial", stats.Interstitial.ImpressionLifetimeCount());
  counter.SetEventCount("Ad_Impression_Rewarded", stats.Rewarded.ImpressionLifetimeCount());
  counter.SetEventCount("Ad_Impression", stats.ImpressionLifetimeCount());
}

void AnalyticsHelper::SetAdInfoAnalyticsPayload(JsonObject& payload, const AdInfo& info) {
  Merge(payload, {{"adunit", info.AdUnitId},
                  {"network", info.NetworkName},
                  {"creative_id", info.CreativeId},
                  {"revenue", info.Revenue}});
}

// Values already in the payload under these keys are replaced. The ad's fields come from what the
// unit holds at the time of the call.
void AnalyticsHelper::SetAdUnitAnalyticsPayload(JsonObject& payload, const IAdUnit& unit) {
  Merge(payload, {{"ad_type", unit.AnalyticsType()},
                  {"cpm_floor", unit.CpmFloor},
                  {"adunit_tag", unit.Tag},
                  {"mediation", unit.Mediation},
                  {"ranking_revenue", unit.RankingRevenue()},
                  {"ad_slot_id", unit.AdSlotId}});
  SetAdInfoAnalyticsPayload(payload, unit.AdInfo);
}

}  // namespace Corvane::Ads
