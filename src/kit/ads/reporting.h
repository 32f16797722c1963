// How the ads module tells what it does: its log, its analytics events, and the words by which they name a format.
#pragma once

#include "kit/ads/ads.h"
#include "prelude.h"

namespace Corvane::Ads {

class AdManager;
class IAdUnit;
struct IProxy;

// Its lines begin "[CRVSDK][Ads] ", with any further tag before the blank.
const Logging::ILogger& AdsLog(std::string_view tag = "");

// Every reader has its own spelling of the two full-screen formats.
struct FormatNames {
  static const FormatNames& Of(AdType type);

  std::string_view event;      // Ends the name of an analytics event.
  std::string_view analytics;  // In payloads and crash reports.
  std::string_view revenue;    // For the revenue tracker.
  std::string_view prose, brief;
};

void SendAdEvent(IProxy& proxy, std::string eventName, JsonObject payload = {});
// Equal keys take the new value and keep their place.
void Merge(JsonObject& to, const JsonObject& from);

class AnalyticsHelper {
 public:
  explicit AnalyticsHelper(AdManager& manager) : manager_(manager) {}

  // Adds "mediation" unless the payload has it.
  void LogEvent(std::string eventName, JsonObject payload = {}) const;
  // The same for an event that has a form for each format: "Ad_Click" becomes "Ad_Click_Rewarded".
  void LogEvent(std::string_view stem, AdType type, JsonObject payload) const;
  void ProcessAdRevenue(const AdInfo& info, const std::string& mediation, std::string_view adFormat) const;
  // Brings the pipeline's counts of impressions into line with the stored ones.
  void MigrateAnalyticsMilestones() const;

  static void SetAdInfoAnalyticsPayload(JsonObject& payload, const AdInfo& info);
  static void SetAdUnitAnalyticsPayload(JsonObject& payload, const IAdUnit& unit);

 private:
  AdManager& manager_;
};

}  // namespace Corvane::Ads
