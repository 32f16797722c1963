// The two attribution vendors' libraries. Their desktop stand-ins send nothing anywhere: each starts at once, answers
// its device id at once (made once and kept with the data directory) and reports an organic install, the first on the
// frame after its start as a vendor's answer comes later; the second also resolves a link to itself. Both record
// their calls for tests, of events and revenues only the latest.
#pragma once

#include "platform/recorded_calls.h"
#include "prelude.h"

namespace Engine::Platform {

// Of events and of revenues, each attribution stand-in keeps only this many of the latest.
inline constexpr std::size_t kKeptAttributionCalls = 256;

struct AppsFlyerVendor : StaticState<AppsFlyerVendor> {
  using Values = OrderedMap<std::string, std::string>;
  // The library reports through these, each with a JSON text.
  struct Receiver {
    std::function<void(const std::string&)> conversionDataSuccess, appOpenAttribution, deepLink;
  };
  struct AdRevenue {
    std::string mediationNetwork, monetizationNetwork, currency;
    double revenue = 0;
    Values additionalParameters;
    bool operator==(const AdRevenue&) const = default;
  };

  void InitSdk(std::string key, std::string otherStoreId, Receiver callbacks);
  // Reports the install's conversion data through the receiver on the next frame.
  void StartSdk();
  void SendEvent(std::string name, Values values) {
    KeepLatest(events, {std::move(name), std::move(values)}, kKeptAttributionCalls);
  }
  void LogAdRevenue(AdRevenue revenue) { KeepLatest(adRevenues, std::move(revenue), kKeptAttributionCalls); }
  std::string GetAppsFlyerId() const;

  bool debug = false, subscribedForDeepLinks = false, tcfCollectionDisabled = false, started = false;
  int attTimeoutSeconds = 0;
  std::string devKey, appId, customerUserId, uninstallToken;
  Receiver receiver;
  std::vector<std::pair<std::string, Values>> events;
  std::vector<AdRevenue> adRevenues;
};

struct AdjustVendor : StaticState<AdjustVendor> {
  using Values = OrderedMap<std::string, std::string>;
  struct Attribution {
    std::string trackerToken, trackerName, network, campaign, adgroup, creative, clickLabel, costType, costCurrency,
        fbInstallReferrer;
    std::optional<double> costAmount;
  };
  struct Config {
    std::string appToken, environment, externalDeviceId, logLevel, facebookAppId, defaultTracker;
    bool sendInBackground = false, preinstallTracking = false;
    int attConsentWaitingInterval = 0;
    std::function<void(const Attribution&)> attributionChanged;
  };
  struct TrackedEvent {
    std::string token;
    Values callbackParameters;
    std::optional<double> revenue;
    std::string currency, deduplicationId;
    bool operator==(const TrackedEvent&) const = default;
  };
  struct AdRevenue {
    std::string source, network, unit, placement, currency;
    double revenue = 0;
    bool operator==(const AdRevenue&) const = default;
  };

  // Reports an organic install through the configuration's callback at once.
  void Start(Config config);
  void AddGlobalCallbackParameter(std::string key, std::string value) {
    globalCallbackParameters.insert_or_assign(std::move(key), std::move(value));
  }
  // Answers at once once started; never before.
  void GetAdid(std::function<void(const std::string&)> answer);
  void TrackEvent(TrackedEvent event) { KeepLatest(events, std::move(event), kKeptAttributionCalls); }
  void TrackAdRevenue(AdRevenue revenue) { KeepLatest(adRevenues, std::move(revenue), kKeptAttributionCalls); }
  // There are no short links here: each link resolves to itself.
  void ProcessAndResolveDeeplink(const std::string& link, const std::function<void(const std::string&)>& answer);
  void SetPushToken(std::string token) { pushToken = std::move(token); }

  std::optional<Config> config;
  Values globalCallbackParameters;
  std::vector<TrackedEvent> events;
  std::vector<AdRevenue> adRevenues;
  std::vector<std::string> resolvedLinks;
  std::string pushToken;
};

}  // namespace Engine::Platform
