// The analytics pipeline's one window onto the rest of the kit. Behind it the pipeline can be built and run without
// the kit core: a test hands it a proxy of its own.
#pragma once

#include "kit/core/device_data.h"
#include "prelude.h"

namespace Corvane {

// In milliseconds. Read afresh at every access.
struct IAnalyticsConfigData {
  virtual ~IAnalyticsConfigData() = default;
  virtual std::optional<std::vector<std::string>> AppsflyerEventAllowlist() const = 0;
  virtual std::optional<std::string> AppsflyerEventWhitelist() const = 0;
  virtual int AnalyticsBatchingStartupDuration() const = 0;
  virtual int AnalyticsBatchingDelay() const = 0;
  virtual int AnalyticsBatchingDelayStartup() const = 0;
  // The counts of an event name at which it becomes a milestone.
  virtual std::optional<OrderedMap<std::string, std::vector<int>>> AnalyticsMilestones() const = 0;
};

// Shared with the analytics front end, and stored at every change.
struct IAnalyticsData {
  virtual ~IAnalyticsData() = default;
  virtual std::string GameRoundId() const = 0;
  virtual void SetGameRoundId(const std::string& id) = 0;
  virtual int EventCounter() const = 0;
  virtual void SetEventCounter(int counter) = 0;
};

struct ISessionInfo {
  virtual ~ISessionInfo() = default;
  virtual int SessionNumber() const = 0;
  virtual DateTime SessionStartTime() const = 0;
  // With the time in the background.
  virtual TimeSpan SessionLength() const = 0;
  virtual TimeSpan SessionLastBreakLength() const = 0;
  virtual TimeSpan SessionTotalBreakLength() const = 0;
};

struct IFirebaseConfig {
  virtual ~IFirebaseConfig() = default;
  // Null while there is no list.
  virtual const std::set<std::string>* EventAllowlist() = 0;
};

struct IAnalyticsProxy {
  virtual ~IAnalyticsProxy() = default;

  // After the advertising id was refreshed on request.
  virtual Event<>& IdfaUpdated() = 0;
  // This run's app version differs from the previous run's.
  virtual bool UpdatingUser() const = 0;
  virtual std::string Token() const = 0;
  // Done once the game server's start-up call has succeeded.
  virtual Task<> InitCallTask() const = 0;
  // One batch body, as it is. Fails unless the server answers 200.
  virtual Task<> SendAnalyticsEventsAsync(std::string postContent) = 0;
  virtual ISessionInfo& GetSessionInfo() = 0;
  virtual IAnalyticsData& GetAnalyticsData() = 0;
  virtual void SetAnalyticsData(IAnalyticsData& data) = 0;
  virtual bool IsIdfaAuthorized() const = 0;
  virtual void InitAppsFlyer() = 0;
  virtual MemoryInfo GetMemoryInfo() = 0;
  virtual DateTime GetDateTimeNowUtc() const = 0;
  virtual void SendAppsFlyerEvent(const std::string& eventName) = 0;
  virtual void SendAppsFlyerPurchaseEvent(const std::string& currencyIsoCode, double revenue,
                                          const std::string& contentType) = 0;
  virtual void InitAdjust() = 0;
  virtual void SendAdjustEvent(const std::string& eventName, const OrderedMap<std::string, std::string>& payload) = 0;
  virtual IAnalyticsConfigData& GetConfigData() = 0;
  // Null while the start-up response has named none.
  virtual std::shared_ptr<IFirebaseConfig> GetFirebaseConfig() = 0;
};

}  // namespace Corvane
