/*
 * Answers the pipeline's questions by passing them on to the kit: settings to the remote
 * configuration, the round id and event counter to the preferences, session values to the front
 * end's helper, and attribution events to the vendor managers. Remote lists come back as
 * optionals, so a caller can tell an unset key from an empty list, while the batching numbers fall
 * back to built-in defaults. Session values are zero or default until the front end's helper
 * exists. The HTTP client is the one connection object kept between calls.
 */
#include "kit/analytics/pipeline/platform_analytics_proxy.h"

#include "engine/io/preferences.h"
#include "kit/analytics/adjust_manager.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/apps_flyer_manager.h"
#include "kit/analytics/corvane_analytics_tracker.h"
#include "kit/analytics/sessions.h"
#include "kit/core/config_providers.h"
#include "kit/core/lifecycle.h"
#include "platform/device.h"

namespace Corvane {
namespace {

// The front end's bookkeeping, or null before its start.
const AnalyticsSessionHelper* Sessions() { return SDK::Analytics().SessionHelper.get(); }

// Looked up at each call, so a changed remote value counts from the next read. The fallback stands
// in only when `Get` yields nothing: a remote 0 stays 0.
int RemoteInt(std::string_view key, int fallback) { return SDK::RemoteConfig().Get<int>(key).value_or(fallback); }

}  // namespace

// Null sends the AppsFlyer sink on to the string below. An empty list does not: it still counts as
// the list, and then no name passes.
std::optional<std::vector<std::string>> PlatformAnalyticsConfigData::AppsflyerEventAllowlist() const {
  return SDK::RemoteConfig().Get<std::vector<std::string>>("appsflyer_event_allowlist");
}

// One string of names parted by commas, which the sink splits itself.
std::optional<std::string> PlatformAnalyticsConfigData::AppsflyerEventWhitelist() const {
  return SDK::RemoteConfig().Get<std::string>("appsflyer_event_whitelist");
}

// These defaults are the other way round from the front end's: 2000 after the start-up window, 15000 within it.
int PlatformAnalyticsConfigData::AnalyticsBatchingStartupDuration() const {
  return RemoteInt("analytics_batching_startup_duration", 20000);
}
int PlatformAnalyticsConfigData::AnalyticsBatchingDelay() const { return RemoteInt("analytics_batching_delay", 2000); }
int PlatformAnalyticsConfigData::AnalyticsBatchingDelayStartup() const {
  return RemoteInt("analytics_batching_delay_startup", 15000);
}

// While this is null `MilestoneHelper` asks again at each lookup. The first map it gets it keeps,
// so later remote changes do not reach it.
std::optional<OrderedMap<std::string, std::vector<int>>> PlatformAnalyticsConfigData::AnalyticsMilestones() const {
  return SDK::RemoteConfig().Get<OrderedMap<std::string, std::vector<int>>>("analytics_milestones");
}

// The key is the front end's own, which is what makes both sides see one round. An empty string
// stands for no round, as `GameRoundIdDecorator` writes at "Game_End".
std::string PlatformAnalyticsData::GameRoundId() const {
  return Preferences::GetString(GameRoundIdEventProcessor::PreferencesKey);
}
void PlatformAnalyticsData::SetGameRoundId(const std::string& id) {
  Preferences::SetString(GameRoundIdEventProcessor::PreferencesKey, id);
}
int PlatformAnalyticsData::EventCounter() const {
  return Preferences::GetInt(CorvaneAnalyticsTracker::EventCounterKey);
}
void PlatformAnalyticsData::SetEventCounter(int counter) {
  Preferences::SetInt(CorvaneAnalyticsTracker::EventCounterKey, counter);
}

// The helper is looked up anew in each of these getters, never kept, so the values turn real as
// soon as it exists.
int PlatformSessionInfo::SessionNumber() const { return Sessions() ? Sessions()->SessionNumber() : 0; }
DateTime PlatformSessionInfo::SessionStartTime() const {
  return Sessions() ? Sessions()->SessionStartTime() : DateTime();
}
TimeSpan PlatformSessionInfo::SessionLength() const {
  return TimeSpan::FromSeconds(Sessions() ? Sessions()->GetSessionLength(true) : 0);
}
TimeSpan PlatformSessionInfo::SessionLastBreakLength() const {
  return TimeSpan::FromSeconds(Sessions() ? Sessions()->SessionLastBreakLength : 0);
}
TimeSpan PlatformSessionInfo::SessionTotalBreakLength() const {
  return TimeSpan::FromSeconds(Sessions() ? Sessions()->SessionTotalBreakLength() : 0);
}

const std::set<std::string>* PlatformFirebaseConfig::EventAllowlist() {
  // The set is built once from the raw list and then kept: a change to `EventAllowlistRaw` after
  // the first successful read is not seen. With no raw list nothing is cached, and the next call
  // tries again.
  if (!allowlist_ && EventAllowlistRaw) allowlist_.emplace(EventAllowlistRaw->begin(), EventAllowlistRaw->end());
  // Null means no list and lets every name through in the Firebase sink; an empty set blocks every
  // name. The pointer is good only as long as this object lives.
  return allowlist_ ? &*allowlist_ : nullptr;
}

void PlatformFirebaseConfig::Members(JsonMembers& m) { m("event_allowlist", EventAllowlistRaw); }

PlatformAnalyticsProxy::PlatformAnalyticsProxy()
    : firebaseConfig_(std::make_shared<InitSectionConfigProvider<PlatformFirebaseConfig>>("firebase_config", "")) {}

PlatformAnalyticsProxy::~PlatformAnalyticsProxy() = default;

Event<>& PlatformAnalyticsProxy::IdfaUpdated() { return IDFAHelper::ForceRefreshed(); }

// Tests for a difference, not for an order, so a step back to a lower version counts as an update
// too.
bool PlatformAnalyticsProxy::UpdatingUser() const { return SDK::Stats().AppVersion() != SDK::Stats().PrevAppVersion; }

std::string PlatformAnalyticsProxy::Token() const { return SDK::GameServer().Token(); }

Task<> PlatformAnalyticsProxy::InitCallTask() const { co_await SDK::GameServer().InitCallTask(); }

Task<> PlatformAnalyticsProxy::SendAnalyticsEventsAsync(std::string postContent) {
  // Needs the game server's `Config` for the address, so a send before that leaves the client null
  // and the next one tries again. Once made, the client keeps the address it was built with.
  if (!httpClient_ && SDK::GameServer().Config)
    httpClient_ = std::make_shared<Network::WebHttpClient>(SDK::GameServer().Config->ServerUrl());
  return PostBatchBody(httpClient_, std::move(postContent));
}

bool PlatformAnalyticsProxy::IsIdfaAuthorized() const {
  // Every other status, undecided ones included, reads as not authorized.
  return Platform::Device::Get().trackingStatus == Platform::TrackingStatus::Authorized;
}

// Nothing calls these: the front end's trackers start the managers.
void PlatformAnalyticsProxy::InitAppsFlyer() { AppsFlyerManager::Instance().Init(); }
void PlatformAnalyticsProxy::InitAdjust() { IAdjustManager::Instance().Init(); }

void PlatformAnalyticsProxy::SendAppsFlyerEvent(const std::string& eventName) {
  AppsFlyerManager::Instance().SendEvent(eventName, {});
}

void PlatformAnalyticsProxy::SendAppsFlyerPurchaseEvent(const std::string& currencyIsoCode, double revenue,
                                                        const std::string& contentType) {
  // The pipeline carries revenue as a double; the manager takes a `Decimal`, so it is converted
  // here.
  AppsFlyerManager::Instance().SendPurchaseEvent(currencyIsoCode, Decimal::FromDouble(revenue), contentType);
}
void PlatformAnalyticsProxy::SendAdjustEvent(const std::string& eventName,
                                             const OrderedMap<std::string, std::string>& payload) {
  IAdjustManager::Instance().SendEvent(eventName, payload);
}

std::shared_ptr<IFirebaseConfig> PlatformAnalyticsProxy::GetFirebaseConfig() { return firebaseConfig_->Config(); }

}  // namespace Corvane
