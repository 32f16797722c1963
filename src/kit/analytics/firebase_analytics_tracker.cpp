/*
 * Passes events to the vendor's library through two gates: the public senders stop unless the
 * library is available, and LogEventIfAllowed then tests the name against the allow-list. Both
 * facts live in FirebaseState, so the static senders need no tracker object, but they send nothing
 * until some instance's Init has found the library usable. Init settles availability first and the
 * allow-list after it, and later config updates replace the list. DependencyCheck lets other code
 * wait for the first of these steps.
 */
#include "kit/analytics/firebase_analytics_tracker.h"

#include "engine/io/preferences.h"
#include "kit/core/device_data.h"
#include "kit/core/game_server.h"
#include "platform/analytics_vendor.h"

namespace Corvane {
namespace {

using Vendor = Engine::Platform::AnalyticsVendor;

// Shared by every instance, as the vendor's library is.
struct FirebaseState : StaticState<FirebaseState> {
  bool available = false, checked = false;
  std::optional<std::set<std::string>> allowlist;
};

bool IsAllowed(const std::string& name) {
  const auto& allowlist = FirebaseState::Get().allowlist;
  // No list lets every name pass, while a list that is present but empty blocks them all.
  return !allowlist || allowlist->contains(name);
}

void LogEventIfAllowed(const std::string& name, Vendor::Parameters parameters) {
  // The test uses the name as the caller wrote it, before AdaptedName changes it. The list must
  // therefore hold "Level-Up", not "Level_Up", for that event to pass.
  if (!IsAllowed(name)) return;
  SDK::Logger().Verbose("[CRVSDK][Analytics] Logging Firebase event: {}", name);
  Vendor::Get().LogEvent(FirebaseAnalyticsTracker::AdaptedName(name), std::move(parameters));
}

std::optional<Vendor::Value> ParameterOf(const Json& value) {
  switch (value.GetType()) {
    case Json::Type::Bool: return Vendor::Value(std::string(value.As<bool>() ? "True" : "False"));
    case Json::Type::Integer: return Vendor::Value(value.As<std::int64_t>());
    case Json::Type::Float: return Vendor::Value(value.As<double>());
    case Json::Type::String: return Vendor::Value(value.As<std::string>());
    default: return std::nullopt;
  }
}

Vendor::Parameters AdRevenueParameters(const std::string& adProviderName, const std::string& networkName,
                                       const std::string& adUnit, const std::string& adFormat, double revenue) {
  // Nothing is converted here, so the revenue must already be in US dollars.
  return {{"ad_platform", adProviderName}, {"ad_source", networkName}, {"ad_unit_name", adUnit},
          {"ad_format", adFormat},         {"value", revenue},         {"currency", std::string("USD")}};
}

}  // namespace

Vendor::Parameters FirebaseParameters(const JsonObject& payload) {
  Vendor::Parameters parameters;
  for (const auto& [key, value] : payload)
    if (auto parameter = ParameterOf(value)) parameters.emplace_back(key, std::move(*parameter));
  return parameters;
}

std::string FirebaseAnalyticsTracker::AdaptedName(std::string_view name) {
  // Each replacement is one character for one, so the length stays within the limit after the cut.
  // "Level-Up [2]" becomes "Level_Up__2_".
  std::string adapted(name.substr(0, EventNameMaxLength));
  for (char& c : adapted)
    if (c == ' ' || c == '-' || c == '[' || c == ']') c = '_';
  return adapted;
}

void FirebaseAnalyticsTracker::Init() {
  IDFAHelper::ForceRefreshed().Subscribe(*this, [] {
    // This platform never asks for tracking consent, so it is always authorised.
    if (FirebaseState::Get().available) LogEventIfAllowed("user_att_opt_in", {});
  });
  Preferences::SetInt("IABTCF_EnableAdvertiserConsentMode", 1);
  // Off the frame: the value is in memory already.
  Preferences::SaveAsync();

  auto& state = FirebaseState::Get();
  const bool available = Vendor::Get().CheckDependencies();
  // Set whatever the result, because DependencyCheck waits for it; if it were set only on success,
  // GetInstanceId would wait for ever on a device that fails the check.
  state.checked = true;
  if (available) {
    Vendor::Get().SetAnalyticsCollectionEnabled(true);
    Vendor::Get().SetUserId(SDK::GameServer().ExternalId());
    // Comes last, so that no event passes the gate before collection is on and the user id is set.
    state.available = true;
  }
  config_ = std::make_shared<InitSectionConfigProvider<FirebaseGameServerConfig>>("firebase_config", "");
  ApplyConfig();
  config_->ConfigUpdated.Subscribe(*this, [this] { ApplyConfig(); });
}

void FirebaseAnalyticsTracker::ApplyConfig() {
  const auto config = config_->Config();
  // A new list replaces the old one whole, with no merging. A config that has no list leaves the
  // earlier one in force.
  if (config && config->EventAllowlist)
    FirebaseState::Get().allowlist.emplace(config->EventAllowlist->begin(), config->EventAllowlist->end());
}

void FirebaseAnalyticsTracker::LogEventImplementation(Tracking::Event event, std::optional<DateTime>) {
  // Events that come too early are dropped, not kept for later. The custom time is ignored as
  // well.
  if (!FirebaseState::Get().available) return;
  LogEventIfAllowed(event.Name, event.Payload ? FirebaseParameters(*event.Payload) : Vendor::Parameters());
}

void FirebaseAnalyticsTracker::SetUserProperty(const std::string& key, const std::string& value) {
  // User properties do not go through the allow-list.
  if (FirebaseState::Get().available) Vendor::Get().SetUserProperty(key, value);
}

void FirebaseAnalyticsTracker::SendAdRevenue(const std::string& adProviderName, const std::string& networkName,
                                             const std::string& adUnit, const std::string& adFormat, double revenue) {
  if (!FirebaseState::Get().available) return;
  // Each name is tested on its own and carries the full amount: with all six allowed, revenue of
  // 0.02 is sent six times, so the events must not be added together.
  for (const char* name : {"client_ad_revenue", "client_ad_revenue_2", "client_ad_revenue_3", "client_ad_revenue_4",
                           "client_ad_revenue_5", "ad_impression"})
    LogEventIfAllowed(name, AdRevenueParameters(adProviderName, networkName, adUnit, adFormat, revenue));
}

void FirebaseAnalyticsTracker::SendCcrtCumulativeEvent(const std::string& adProviderName,
                                                       const std::string& networkName, const std::string& adUnit,
                                                       const std::string& adFormat, double revenue, double threshold) {
  if (!FirebaseState::Get().available) return;
  auto parameters = AdRevenueParameters(adProviderName, networkName, adUnit, adFormat, revenue);
  // Here "revenue" holds the threshold, while the ad's own amount is under "value": revenue 0.02
  // and threshold 0.5 give value 0.02 and revenue 0.5.
  parameters.emplace_back("revenue", threshold);
  LogEventIfAllowed("ccrtcumulative", std::move(parameters));
}

void FirebaseAnalyticsTracker::SendCctrEvent(const std::string& adProviderName, const std::string& networkName,
                                             const std::string& adUnit, const std::string& adFormat, double revenue,
                                             double cumulativeRevenue) {
  if (!FirebaseState::Get().available) return;
  auto parameters = AdRevenueParameters(adProviderName, networkName, adUnit, adFormat, revenue);
  parameters.emplace_back("cumulative_revenue", cumulativeRevenue);
  LogEventIfAllowed("CustomClientRevenueThresholdReached", std::move(parameters));
}

Task<bool> FirebaseAnalyticsTracker::DependencyCheck() {
  // Only Init sets the flag, so a wait begun before Init lasts until it has run.
  co_await Until([] { return FirebaseState::Get().checked; });
  co_return true;
}

Task<std::string> FirebaseAnalyticsTracker::GetInstanceId() {
  co_await DependencyCheck();
  co_return Vendor::Get().AppInstanceId();
}

}  // namespace Corvane
