// The first attribution vendor: its start with the app's settings, the install's attribution kept for the game
// server's start-up call, named events, the one-time "GC_pro" event for valuable new players and the kit's own ad
// revenue events. Its tracker passes on only the events that the remote allow-list names.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "engine/core/decimal.h"
#include "kit/analytics/event.h"
#include "kit/core/sdk.h"
#include "prelude.h"

namespace Corvane {

// The settings asset "AppsFlyerConfig"; an empty key leaves the library unstarted.
struct AppsFlyerConfig {
  std::string devKey, appleAppId;
  bool debugEnabled = false;

  void Members(JsonMembers& m);
  // Null when the asset is missing.
  static std::shared_ptr<AppsFlyerConfig> Load();
};

// One rule of the remote "appsflyer_gc_pro_events"; only the first counts.
struct GcProEventConfig {
  int Games = 0, InterstitialCount = 0;
  double InterstitialAvgCpm = 0;

  void Members(JsonMembers& m);
};

class AppsFlyerManager : public Tracking::IAnalyticsEventProcessor, public Object {
 public:
  using Values = OrderedMap<std::string, std::string>;

  static constexpr std::string_view MediaSourceKey = "CRV_AppsFlyer_MediaSource",
                                    CampaignKey = "CRV_AppsFlyer_Campaign",
                                    RawAttributionDataKey = "CRV_AppsFlyer_RawAttributionData",
                                    ConversionEventSentKey = "CRV_AppsFlyer_ConversionEventSent",
                                    CompletedGamesCountKey = "CRV_AppsFlyer_CompletedGamesCount",
                                    GcProEventLoggedKey = "CRV_AppsFlyer_GcProEventLogged",
                                    FreshUserKey = "CRV_AppsFlyer_IsFreshUserFireGcProEvent",
                                    CpmValuesKey = "CRV_AppsFlyer_CpmValues",
                                    RevenueReminderKey = "CRV_AppsFlyer_RevenueReminder",
                                    CumulativeRevenueKey = "CRV_AppsFlyer_CumulativeRevenue",
                                    ReachedThresholdsCountKey = "CRV_AppsFlyer_ReachedThresholdsCount",
                                    SavedRevenueThresholdsKey = "CRV_AppsFlyer_SavedRevenueThresholds",
                                    ThresholdReachedKey = "CRV_AppsFlyer_CustomClientRevenueThresholdReached";
  static constexpr std::size_t MaxCpmValues = 100;

  static AppsFlyerManager& Instance() { return SDKCore::Service<AppsFlyerManager>(); }

  // Runs the "GC_pro" rule on each "Game_End".
  Tracking::Event ProcessEvent(Tracking::Event event) override;
  virtual void Init();
  virtual void SendEvent(const std::string& name, const Values& values);
  void SendPurchaseEvent(const std::string& currencyIsoCode, Decimal revenue, const std::string& contentType);
  std::string GetAppsFlyerId() const;

  std::string MediaSource() const;
  std::string Campaign() const;
  // Null when there is none.
  Json RawAttributionData() const;

  // The handlers of the library's callbacks; a null map is no data.
  void HandleConversionData(const std::optional<JsonObject>& data);
  void HandleAppOpenAttribution(const JsonObject& data) { OnAppOpenAttribution.Raise(data); }
  void HandleDeepLink(const std::string& resultJson);

  // Ad revenue: the interstitials' record for "GC_pro", the client events while within their time frame after
  // install, the cumulative milestones and the one-time threshold, and the library's own revenue call.
  void SendAdRevenue(const std::string& adProviderName, const std::string& networkName, const std::string& adUnit,
                     const std::string& adFormat, double revenue);
  bool AdRevenueTimeframeEnded() const;
  void SendEventWithinAdRevenueTimeframe(const std::string& name, const Values& payload);
  void SendAdjustEvent(const std::string& name, const Values& payload);
  void SendAdjustEventWithinAdRevenuTimeframe(const std::string& name, const Values& payload);

  Decimal CumulativeRevenue() const;
  void SetCumulativeRevenue(Decimal value);
  int ReachedThresholdsCount() const;
  void SetReachedThresholdsCount(int count);
  std::optional<std::vector<Decimal>> SavedRevenueThresholds() const;
  void SetSavedRevenueThresholds(const std::vector<Decimal>& steps);
  bool CustomClientRevenueThresholdReached() const;
  void SetCustomClientRevenueThresholdReached(bool reached);
  std::vector<double> RevenueValues() const;
  void SetRevenueValues(const std::vector<double>& values);

  Event<const JsonObject&> OnConversionDataReceived, OnAppOpenAttribution, OnDeepLinkActivated;

 private:
  void SendClientRevenue(Decimal revenue);
  void PassMilestone(const std::string& adProviderName, const std::string& networkName, const std::string& adUnit,
                     const std::string& adFormat, double revenue);
  void ReachThreshold(const std::string& adProviderName, const std::string& networkName, const std::string& adUnit,
                      const std::string& adFormat, double revenue);
};

// The front end's tracker for the first attribution vendor.
class AppsFlyerAnalyticsTracker : public Tracking::AnalyticsTracker {
 public:
  void Init() override;
  static void LogInAppPurchaseRevenue(const std::string& currencyIsoCode, Decimal revenue,
                                      const std::string& contentType);

  // Without "_" and spaces at either end, the other spaces as "_", and no apostrophes.
  static std::string AdaptedName(std::string_view name);
  bool IsAllowed(const std::string& name) const;

 private:
  void LogEventImplementation(Tracking::Event event, std::optional<DateTime> customTimestamp) override;

  std::set<std::string> allowlist_;
};

// The standard fields of an event that are set, as texts, for the attribution vendors.
OrderedMap<std::string, std::string> StandardFieldsOf(const Tracking::Event& event);

}  // namespace Corvane
