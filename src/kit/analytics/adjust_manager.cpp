/*
 * Starts the vendor's library and stands between it and the rest of the kit. Init hands the
 * library its settings and a callback, which leads through MapOf to HandleAttribution; that stores
 * the attribution in the preferences, where the getters read it back. Events and purchases look up
 * a token and go on through Track, while ad revenue reaches the library without one.
 */
#include "kit/analytics/adjust_manager.h"

#include "engine/io/preferences.h"
#include "kit/analytics/apps_flyer_manager.h"
#include "kit/core/device_data.h"
#include "kit/core/game_server.h"
#include "kit/core/remote_config.h"
#include "kit/core/storage.h"
#include "platform/attribution.h"

namespace Corvane {
namespace {

using Vendor = Platform::AdjustVendor;
constexpr std::string_view kSetUp =
    "\nPlease go to Edit -> ProjectSettings -> Corvane -> Adjust and configure settings";

JsonObject MapOf(const Vendor::Attribution& record) {
  JsonObject map{{"TrackerToken", record.trackerToken}, {"TrackerName", record.trackerName},
                 {"Network", record.network},           {"Campaign", record.campaign},
                 {"Adgroup", record.adgroup},           {"Creative", record.creative},
                 {"ClickLabel", record.clickLabel},     {"CostType", record.costType}};
  // Left out when unknown, while the other keys are there each time, so HandleAttribution can read
  // "Network" and "Campaign" with at(). It is set apart to keep its place between the cost type
  // and the currency.
  if (record.costAmount) map["CostAmount"] = *record.costAmount;
  map["CostCurrency"] = record.costCurrency;
  map["FbInstallReferrer"] = record.fbInstallReferrer;
  return map;
}

// A coroutine, so that Init need not wait for the push token. A missing or empty token is not
// passed on.
Routine RegisterUninstallToken() {
  const auto token = co_await PushTokenUtils::GetAndroidPushToken(10);
  if (token && !token->empty()) Vendor::Get().SetPushToken(*token);
}

}  // namespace

IAdjustManager& IAdjustManager::Instance() { return SDKCore::Service<IAdjustManager, AdjustManager>(); }

void AdjustConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, iosAppToken, androidAppToken, facebookAppId, defaultTracker, enableSandboxEnvironment,
              enableVerboseLogs);
}

std::shared_ptr<AdjustConfig> AdjustConfig::Load() {
  return JSON::DeserializeFromResources("AdjustConfig", std::shared_ptr<AdjustConfig>(), true);
}

void AdjustGameServerConfig::Members(JsonMembers& m) {
  m("ios_token_remap", IOSTokenRemap);
  m("android_token_remap", AndroidTokenRemap);
}

AdjustManager::AdjustManager()
    : config_(std::make_shared<InitSectionConfigProvider<AdjustGameServerConfig>>("adjust_config",
                                                                                  std::string(BuiltInConfigUrl))) {}

// Returns a completed task on each path, so a caller cannot tell by it whether the library was
// started; only the warnings tell of missing settings.
Task<> AdjustManager::Init() {
  SDK::Logger().Info("[CRVSDK][Adjust] Init");
  const auto settings = AdjustConfig::Load();
  if (!settings) {
    SDK::Logger().Warning("[CRVSDK][Adjust] Failed to initialize. Failed to load config{}", kSetUp);
    return CompletedTask();
  }
  if (settings->AppToken().empty()) {
    SDK::Logger().Warning("[CRVSDK][Adjust] Failed to initialize. App token is not configured{}", kSetUp);
    return CompletedTask();
  }
  const std::string externalId = SDK::GameServer().ExternalId();
  Vendor::Config config{
      .appToken = settings->AppToken(),
      .environment = settings->enableSandboxEnvironment ? "sandbox" : "production",
      .externalDeviceId = externalId,
      .logLevel = settings->enableVerboseLogs ? "verbose" : "error",
      .facebookAppId = settings->facebookAppId,
      .defaultTracker = settings->defaultTracker,
      .sendInBackground = true,
      .preinstallTracking = true,
      .attConsentWaitingInterval = SDK::RemoteConfig().GetInt("appsflyer_att_timeout", 60),
      .attributionChanged = [this](const Vendor::Attribution& record) { HandleAttribution(MapOf(record)); }};

  // This platform never asks for tracking consent, so it is always authorised.
  IDFAHelper::ForceRefreshed().Subscribe(*this, [this] { SendEvent("user_att_opt_in"); });
  Vendor& vendor = Vendor::Get();
  // Added before Start, so that what the library sends from its start on can carry the external
  // id.
  vendor.AddGlobalCallbackParameter("external_id", externalId);
  vendor.Start(std::move(config));
  // The lambda holds its own copy of the completion source behind GetId, and so needs no pointer
  // to the manager.
  vendor.GetAdid([id = id_](const std::string& adid) { id.SetResult(adid); });
  RegisterUninstallToken();
  return CompletedTask();
}

// These read the preferences on each call, so they give what an earlier run stored even before the
// library has reported in this one.
std::string AdjustManager::MediaSource() const { return Preferences::GetString(MediaSourceKey); }
std::string AdjustManager::Campaign() const { return Preferences::GetString(CampaignKey); }
Json AdjustManager::RawAttributionData() const { return PreferencesEx::GetObject<Json>(RawAttributionDataKey); }

std::optional<std::string> AdjustManager::TokenFor(const std::string& eventName) {
  const auto config = config_->Config();
  // Having no map at all brings a warning, while a map without the name silently keeps that event
  // from the vendor. With only "iap_purchase" mapped, "user_att_opt_in" gives no token.
  if (!config || !config->AndroidTokenRemap) {
    SDK::Logger().Warning("[CRVSDK][Adjust] Token remap config is not configured");
    return std::nullopt;
  }
  const auto found = config->AndroidTokenRemap->find(eventName);
  if (found == config->AndroidTokenRemap->end()) return std::nullopt;
  SDK::Logger().Verbose("[CRVSDK][Adjust] Token for event \"{}\" -> \"{}\"", eventName, found->second);
  return found->second;
}

void AdjustManager::Track(const std::string& eventName, const std::string& token, Values payload,
                          std::optional<double> revenue, std::string currency, std::string deduplicationId) {
  SDK::Logger().Info("[CRVSDK][Adjust] Send event: \"{}\" -> \"{}\"", eventName, token);
  Vendor::Get().TrackEvent({.token = token,
                            .callbackParameters = std::move(payload),
                            .revenue = revenue,
                            .currency = std::move(currency),
                            .deduplicationId = std::move(deduplicationId)});
}

void AdjustManager::SendEvent(const std::string& eventName, const Values& payload) {
  if (const auto token = TokenFor(eventName)) Track(eventName, *token, payload);
}

void AdjustManager::SendPurchaseEvent(const std::string& currencyIsoCode, Decimal revenue,
                                      const std::string& transactionId) {
  // The transaction id serves as the deduplication id, by which the library can drop a purchase
  // that is reported twice.
  if (const auto token = TokenFor("iap_purchase"))
    Track("iap_purchase", *token, {}, revenue.ToDouble(), currencyIsoCode, transactionId);
}

// Needs no token, so it works without the remap section. The provider name has to match exactly:
// "max" becomes "applovin_max_sdk", but "MAX" would become "publisher_sdk". The amount is labelled
// as US dollars without conversion, so callers have to pass dollars.
void AdjustManager::SendAdRevenue(const std::string& adProviderName, const std::string& networkName,
                                  const std::string& adUnit, const std::string& adFormat, double revenue) {
  Vendor::Get().TrackAdRevenue({.source = adProviderName == "max"          ? "applovin_max_sdk"
                                          : adProviderName == "ironsource" ? "ironsource_sdk"
                                                                           : "publisher_sdk",
                                .network = networkName,
                                .unit = adUnit,
                                .placement = adFormat,
                                .currency = "USD",
                                .revenue = revenue});
}

void AdjustManager::HandleAttribution(const JsonObject& attribution) {
  const std::string network = attribution.at("Network").ToString(), campaign = attribution.at("Campaign").ToString();
  // Only a new network or campaign counts as a change. If just the creative differs, nothing is
  // stored, but AttributionChanged is still raised.
  if (network != MediaSource() || campaign != Campaign()) {
    // Logged before storing, since MediaSource and Campaign still read the old values here.
    SDK::Logger().Info("[CRVSDK][Adjust] Attribution data changed \"{}\" -> \"{}\", \"{}\" -> \"{}\"", MediaSource(),
                       network, Campaign(), campaign);
    Preferences::SetString(MediaSourceKey, network);
    Preferences::SetString(CampaignKey, campaign);
    PreferencesEx::SetObject(RawAttributionDataKey, Json(attribution));
    // Comes after the values are stored, so that the new start-up call can find them.
    SDK::GameServer().ForceReinit();
  }
  AttributionChanged.Raise(attribution);
}

// The custom timestamp is not used, so the event goes out without it.
void AdjustAnalyticsTracker::LogEventImplementation(Tracking::Event event, std::optional<DateTime>) {
  IAdjustManager::Instance().SendEvent(event.Name, StandardFieldsOf(event));
}

}  // namespace Corvane
