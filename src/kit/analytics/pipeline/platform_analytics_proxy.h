// The analytics proxy over the kit itself. It keeps nothing of its own: the counters live in the preferences, which
// the front end shares, and everything else is asked of the kit when it is needed.
#pragma once

#include "kit/analytics/pipeline/analytics_proxy.h"
#include "prelude.h"

namespace Corvane {

// Declared only, to keep the heavier headers in the .cpp: a `shared_ptr` member can hold an
// incomplete type, but code that makes or calls the object needs the full one.
template <class T>
struct IConfigProvider;
namespace Network {
class WebHttpClient;
}

// Holds no values: each getter reads the remote configuration again, so two calls may differ if it
// changes in between.
struct PlatformAnalyticsConfigData : IAnalyticsConfigData {
  std::optional<std::vector<std::string>> AppsflyerEventAllowlist() const override;
  std::optional<std::string> AppsflyerEventWhitelist() const override;
  int AnalyticsBatchingStartupDuration() const override;
  int AnalyticsBatchingDelay() const override;
  int AnalyticsBatchingDelayStartup() const override;
  std::optional<OrderedMap<std::string, std::vector<int>>> AnalyticsMilestones() const override;
};

// Without fields, so every instance reads and writes the same preferences. A setter's change is
// visible to the next getter at once, through any instance.
struct PlatformAnalyticsData : IAnalyticsData {
  std::string GameRoundId() const override;
  void SetGameRoundId(const std::string& id) override;
  int EventCounter() const override;
  void SetEventCounter(int counter) override;
};

// A live view and not a snapshot: a caller that needs values from one moment must copy them out
// together.
struct PlatformSessionInfo : ISessionInfo {
  int SessionNumber() const override;
  DateTime SessionStartTime() const override;
  TimeSpan SessionLength() const override;
  TimeSpan SessionLastBreakLength() const override;
  TimeSpan SessionTotalBreakLength() const override;
};

// The start-up response's section "firebase_config".
struct PlatformFirebaseConfig : IFirebaseConfig {
  const std::set<std::string>* EventAllowlist() override;
  void Members(JsonMembers& m);

  // Filled through `Members`, and must be in place before the first `EventAllowlist` call that is
  // to use it.
  std::optional<std::vector<std::string>> EventAllowlistRaw;

 private:
  std::optional<std::set<std::string>> allowlist_;  // Made at the first read.
};

// The getters that return references hand out members of this object, so the proxy must outlive
// whoever keeps one. The decorators and sinks ensure that by sharing ownership of it.
class PlatformAnalyticsProxy : public IAnalyticsProxy {
 public:
  PlatformAnalyticsProxy();
  ~PlatformAnalyticsProxy() override;

  Event<>& IdfaUpdated() override;
  bool UpdatingUser() const override;
  std::string Token() const override;
  Task<> InitCallTask() const override;
  Task<> SendAnalyticsEventsAsync(std::string postContent) override;
  ISessionInfo& GetSessionInfo() override { return sessionInfo_; }
  IAnalyticsData& GetAnalyticsData() override { return analyticsData_; }
  // `GameRoundIdDecorator` still calls this after each change, as the interface lets a proxy hand
  // out data that needs storing; here the setter has already stored it.
  void SetAnalyticsData(IAnalyticsData&) override {}  // It writes through.
  bool IsIdfaAuthorized() const override;
  void InitAppsFlyer() override;
  // In bytes, which `MemoryInfoDecorator` divides down to whole megabytes.
  MemoryInfo GetMemoryInfo() override { return MemoryPlugin::GetMemoryInfo(); }
  DateTime GetDateTimeNowUtc() const override { return DateTime::UtcNow(); }
  void SendAppsFlyerEvent(const std::string& eventName) override;
  void SendAppsFlyerPurchaseEvent(const std::string& currencyIsoCode, double revenue,
                                  const std::string& contentType) override;
  void InitAdjust() override;
  void SendAdjustEvent(const std::string& eventName, const OrderedMap<std::string, std::string>& payload) override;
  IAnalyticsConfigData& GetConfigData() override { return configData_; }
  std::shared_ptr<IFirebaseConfig> GetFirebaseConfig() override;

 private:
  PlatformAnalyticsData analyticsData_;
  PlatformAnalyticsConfigData configData_;
  PlatformSessionInfo sessionInfo_;
  // Made in the constructor, so it is there for each `GetFirebaseConfig` call.
  std::shared_ptr<IConfigProvider<PlatformFirebaseConfig>> firebaseConfig_;
  std::shared_ptr<Network::WebHttpClient> httpClient_;  // Made at the first send.
};

}  // namespace Corvane
