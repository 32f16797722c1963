// The second attribution vendor: its start with the app's settings, the attribution that it reports kept for the game
// server's start-up call, and events sent under the tokens that the start-up answer's "adjust_config" maps their names
// to. An event without a token is not sent, so that map decides what reaches the vendor; its tracker hands it all.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "engine/core/decimal.h"
#include "kit/analytics/event.h"
#include "kit/core/config_providers.h"
#include "kit/core/sdk.h"
#include "prelude.h"

namespace Corvane {

// The settings asset "AdjustConfig".
struct AdjustConfig {
  std::string iosAppToken, androidAppToken, facebookAppId, defaultTracker;
  bool enableSandboxEnvironment = false, enableVerboseLogs = false;

  const std::string& AppToken() const { return androidAppToken; }
  void Members(JsonMembers& m);
  // Null when the asset is missing.
  static std::shared_ptr<AdjustConfig> Load();
};

// The start-up answer's section "adjust_config".
struct AdjustGameServerConfig {
  std::optional<OrderedMap<std::string, std::string>> IOSTokenRemap, AndroidTokenRemap;

  void Members(JsonMembers& m);
};

struct IAdjustManager {
  using Values = OrderedMap<std::string, std::string>;

  virtual ~IAdjustManager() = default;
  virtual Task<> Init() = 0;
  virtual std::string MediaSource() const = 0;
  virtual std::string Campaign() const = 0;
  virtual Json RawAttributionData() const = 0;
  virtual Task<std::string> GetId() = 0;
  void SendEvent(const std::string& eventName) { SendEvent(eventName, {}); }
  virtual void SendEvent(const std::string& eventName, const Values& payload) = 0;
  virtual void SendAdRevenue(const std::string& adProviderName, const std::string& networkName,
                             const std::string& adUnit, const std::string& adFormat, double revenue) = 0;
  virtual void SendPurchaseEvent(const std::string& currencyIsoCode, Decimal revenue,
                                 const std::string& transactionId) = 0;

  Event<const JsonObject&> AttributionChanged;

  static IAdjustManager& Instance();
};

class AdjustManager : public IAdjustManager, public Object {
 public:
  static constexpr std::string_view MediaSourceKey = "CRV_Adjust_MediaSource", CampaignKey = "CRV_Adjust_Campaign",
                                    RawAttributionDataKey = "CRV_Adjust_RawAttributionData",
                                    BuiltInConfigUrl = "resources://BuiltInConfigs/adjust_config";

  AdjustManager();

  // A second call sets it all up again.
  Task<> Init() override;
  std::string MediaSource() const override;
  std::string Campaign() const override;
  Json RawAttributionData() const override;
  // Never completes when the library was not started.
  Task<std::string> GetId() override { return id_.GetTask(); }
  using IAdjustManager::SendEvent;
  void SendEvent(const std::string& eventName, const Values& payload) override;
  void SendAdRevenue(const std::string& adProviderName, const std::string& networkName, const std::string& adUnit,
                     const std::string& adFormat, double revenue) override;
  void SendPurchaseEvent(const std::string& currencyIsoCode, Decimal revenue,
                         const std::string& transactionId) override;

  // What the library reports, as a map in its fixed key order.
  void HandleAttribution(const JsonObject& attribution);

 private:
  std::optional<std::string> TokenFor(const std::string& eventName);
  void Track(const std::string& eventName, const std::string& token, Values payload, std::optional<double> revenue = {},
             std::string currency = "", std::string deduplicationId = "");

  std::shared_ptr<IConfigProvider<AdjustGameServerConfig>> config_;
  CompletionSource<std::string> id_;
};

// Does nothing, and raises its notification only when asked.
class DummyAdjustManager : public IAdjustManager {
 public:
  Task<> Init() override { return CompletedTask(); }
  std::string MediaSource() const override { return MediaSourceValue.value_or(""); }
  std::string Campaign() const override { return CampaignValue.value_or(""); }
  Json RawAttributionData() const override { return RawAttributionDataValue; }
  Task<std::string> GetId() override { return CompletedTask(std::string()); }
  using IAdjustManager::SendEvent;
  void SendEvent(const std::string&, const Values&) override {}
  void SendAdRevenue(const std::string&, const std::string&, const std::string&, const std::string&, double) override {}
  void SendPurchaseEvent(const std::string&, Decimal, const std::string&) override {}
  void TriggerAttributionChanged(const JsonObject& attribution) { AttributionChanged.Raise(attribution); }

  std::optional<std::string> MediaSourceValue, CampaignValue;
  Json RawAttributionDataValue;
};

// The front end's tracker for the second attribution vendor.
class AdjustAnalyticsTracker : public Tracking::AnalyticsTracker {
 public:
  void Init() override { IAdjustManager::Instance().Init(); }

 private:
  void LogEventImplementation(Tracking::Event event, std::optional<DateTime> customTimestamp) override;
};

}  // namespace Corvane
