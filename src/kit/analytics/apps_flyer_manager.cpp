/*
 * Connects the kit to the AppsFlyer library and keeps the attribution and ad revenue state in
 * Preferences, so that it lasts across restarts. The tracker's Init starts the manager, which
 * configures the library, takes its callbacks and joins the event processors. Conversion data is
 * stored and then announced to the game server and to subscribers. For ad revenue the order
 * matters: SendClientRevenue raises the cumulative total that PassMilestone and ReachThreshold
 * then test. Ordinary events come through the tracker, which lets only allowed names pass.
 */
#include "kit/analytics/apps_flyer_manager.h"

#include "engine/io/preferences.h"
#include "kit/analytics/adjust_manager.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/firebase_analytics_tracker.h"
#include "kit/analytics/names.h"
#include "kit/core/device_data.h"
#include "kit/core/game_server.h"
#include "kit/core/lifecycle.h"
#include "kit/core/remote_config.h"
#include "kit/core/storage.h"
#include "platform/attribution.h"

namespace Corvane {
namespace {

using Vendor = Platform::AppsFlyerVendor;
// Sits in the middle of both error texts below: the words that follow it there finish the
// sentence.
constexpr std::string_view kSetUp = "\nPlease go to Edit -> ProjectSettings -> Corvane -> AppsFlyer and configure ";

// The library's callbacks reach the manager through this component, as they would through a scene object.
struct AppsFlyerConversionDataHelper : Component {
  static std::optional<JsonObject> MapOf(const std::string& json) {
    const auto parsed = Json::TryParse(json);
    if (!parsed || !parsed->IsObject()) return std::nullopt;
    return parsed->Entries();
  }
};

// A missing key and a null both give an empty text, so callers can't tell them apart. Values of
// other types are turned into text.
std::string TextOf(const JsonObject& map, std::string_view key) {
  const auto found = map.find(std::string(key));
  return found == map.end() || found->second.IsNull() ? "" : found->second.ToString();
}

// Amounts are kept as decimal text, which avoids the rounding of binary fractions. A missing or
// unreadable entry counts as zero.
Decimal StoredDecimal(std::string_view key) {
  return Decimal::Parse(Preferences::GetString(key, "0.0")).value_or(Decimal());
}

// Numbers, or texts of numbers; what is neither is left out.
std::vector<Decimal> DecimalsOf(const Json& array) {
  std::vector<Decimal> values;
  if (!array.IsArray()) return values;
  for (const Json& item : array.Items()) {
    // For example, [0.05, "0.02", true] gives 0.05 and 0.02. The text form matters because
    // SetSavedRevenueThresholds writes its steps that way.
    if (item.IsNumber())
      values.push_back(Decimal::FromDouble(item.As<double>()));
    else if (auto parsed = item.IsString() ? Decimal::Parse(item.As<std::string>()) : std::nullopt)
      values.push_back(*parsed);
  }
  return values;
}

// Runs beside Init, which doesn't wait for it, so the token reaches the library some time after
// its start. No token leaves the field untouched.
Routine RegisterUninstallToken() {
  const auto token = co_await PushTokenUtils::GetAndroidPushToken(10);
  if (token && !token->empty()) Vendor::Get().uninstallToken = *token;
}

}  // namespace

void AppsFlyerConfig::Members(JsonMembers& m) { JSON_FIELDS(m, devKey, appleAppId, debugEnabled); }

std::shared_ptr<AppsFlyerConfig> AppsFlyerConfig::Load() {
  return JSON::DeserializeFromResources("AppsFlyerConfig", std::shared_ptr<AppsFlyerConfig>(), true);
}

void GcProEventConfig::Members(JsonMembers& m) {
  m("games", Games);
  m("interstitial_count", InterstitialCount);
  m("interstitial_avg_cpm", InterstitialAvgCpm);
}

// Must run only once, since each run adds the manager to the processors and a second entry would
// count every finished game twice. A missing config or key ends it with a logged error and no
// exception, so Analytics still keeps the tracker that called it.
void AppsFlyerManager::Init() {
  const auto config = AppsFlyerConfig::Load();
  if (!config)
    return SDK::Logger().Error("[CRVSDK][AppsFlyer] Failed to initialize. Failed to load config{}settings", kSetUp);
  if (config->devKey.empty())
    return SDK::Logger().Error("[CRVSDK][AppsFlyer] Failed to initialize. Dev key is not set{}correct dev key", kSetUp);

  // Without a host object the component is left out, yet the callbacks still work: they use only
  // its static MapOf and go straight to the manager.
  if (Handle<Node> host = SDKCore::Get().HostObject)
    host->AddChild("AppsFlyerConversionDataHelper").Add<AppsFlyerConversionDataHelper>();
  Vendor& vendor = Vendor::Get();
  vendor.debug = config->debugEnabled;
  // Set before StartSdk, like the other options, because the library may report as soon as it
  // runs.
  vendor.customerUserId = SDK::GameServer().ExternalId();
  // The callbacks hold a bare pointer to the manager, which therefore has to outlive the library's
  // use of them. Conversion data that can't be parsed is passed on as null and logged, while an
  // unreadable app-open attribution is dropped here.
  vendor.InitSdk(
      config->devKey, config->appleAppId,
      {.conversionDataSuccess =
           [this](const std::string& json) { HandleConversionData(AppsFlyerConversionDataHelper::MapOf(json)); },
       .appOpenAttribution =
           [this](const std::string& json) {
             if (auto map = AppsFlyerConversionDataHelper::MapOf(json)) HandleAppOpenAttribution(*map);
           },
       .deepLink = [this](const std::string& json) { HandleDeepLink(json); }});
  vendor.subscribedForDeepLinks = true;
  vendor.attTimeoutSeconds = SDK::RemoteConfig().GetInt("appsflyer_att_timeout", 60);
  vendor.tcfCollectionDisabled = true;
  vendor.StartSdk();

  IDFAHelper::ForceRefreshed().Subscribe(*this, [this] { SendEvent("user_att_opt_in", {}); });
  RegisterUninstallToken();

  // The mark can be set only on the first counted start. An install that doesn't get it then never
  // gets it here later, and ProcessEvent never logs "GC_pro" for it.
  if (Preferences::GetInt(FreshUserKey) != 1 && SDK::Stats().AppStartCount() == 1) Preferences::SetInt(FreshUserKey, 1);
  SDK::Analytics().AddEventProcessor(SDKCore::GetModule<AppsFlyerManager>());
}

void AppsFlyerManager::SendEvent(const std::string& name, const Values& values) {
  SDK::Logger().Info("[CRVSDK][AppsFlyer] Send event: \"{}\"", name);
  Vendor::Get().SendEvent(name, values);
}

// The amount is sent as text, and the content type only if there is one.
void AppsFlyerManager::SendPurchaseEvent(const std::string& currencyIsoCode, Decimal revenue,
                                         const std::string& contentType) {
  Values payload{{"af_currency", currencyIsoCode}, {"af_revenue", revenue.ToText()}};
  if (!contentType.empty()) payload["af_content_type"] = contentType;
  SendEvent("af_purchase", payload);
}

std::string AppsFlyerManager::GetAppsFlyerId() const { return Vendor::Get().GetAppsFlyerId(); }

// These three read what was stored last, so they can answer from an earlier run before the library
// reports in this one.
std::string AppsFlyerManager::MediaSource() const { return Preferences::GetString(MediaSourceKey); }
std::string AppsFlyerManager::Campaign() const { return Preferences::GetString(CampaignKey); }
Json AppsFlyerManager::RawAttributionData() const { return PreferencesEx::GetObject<Json>(RawAttributionDataKey); }

void AppsFlyerManager::HandleConversionData(const std::optional<JsonObject>& data) {
  // The level is tested first so that the text is built only when it will be written.
  if (SDK::Logger().IsEnabled(Logging::LogLevel::Info)) {
    std::string lines;
    if (data)
      for (const auto& [key, value] : *data) lines += fmt::format("{} -> {}\n", key, value.ToString());
    SDK::Logger().Info("[CRVSDK][AppsFlyer] ConversionDataSuccess\n{}", data ? lines : "NULL");
  }
  if (!data) return;

  const std::string mediaSource = TextOf(*data, "media_source"), campaign = TextOf(*data, "campaign");
  if (Preferences::GetInt(ConversionEventSentKey) != 1) {
    // Marked before logging, so the event is sent at most once per install, even if logging it
    // throws.
    Preferences::SetInt(ConversionEventSentKey, 1);
    SDK::Analytics().LogEvent(
        AnalyticEvents::AppsFlyerConversionData,
        JsonObject{{"source", mediaSource}, {"campaign", campaign}, {"site_id", TextOf(*data, "af_siteid")}});
  }
  // The library can report the same attribution again, and only a new source or campaign is stored
  // and restarts the game server's setup. A change in another field alone does not update the raw
  // data.
  if (mediaSource != MediaSource() || campaign != Campaign()) {
    SDK::Logger().Info("[CRVSDK][AppsFlyer] Attribution data changed \"{}\" -> \"{}\", \"{}\" -> \"{}\"", MediaSource(),
                       mediaSource, Campaign(), campaign);
    // Stored after the log line, which still reads the old values, and before ForceReinit, so that
    // whatever it causes to run finds the new ones.
    Preferences::SetString(MediaSourceKey, mediaSource);
    Preferences::SetString(CampaignKey, campaign);
    PreferencesEx::SetObject(RawAttributionDataKey, Json(*data));
    SDK::GameServer().ForceReinit();
  }
  // Raised for every report that holds data, changed or not, and after the stored values are up to
  // date.
  OnConversionDataReceived.Raise(*data);
}

void AppsFlyerManager::HandleDeepLink(const std::string& resultJson) {
  const auto result = Json::TryParse(resultJson);
  if (!result || !result->IsObject() || ToLower(TextOf(result->Entries(), "status")) != "found") return;
  const Json* link = result->Find("deepLink");
  // A result that is "found" but has no link object is still announced, with nothing but the error
  // entry in its map.
  JsonObject map = link && link->IsObject() ? link->Entries() : JsonObject();
  map["error"] = TextOf(result->Entries(), "error");
  OnDeepLinkActivated.Raise(map);
}

// Uses the processor's place to count finished games and never alters the event. The count goes up
// before the rule is looked at, so games played while no rule is configured count too.
Tracking::Event AppsFlyerManager::ProcessEvent(Tracking::Event event) {
  if (event.Name != AnalyticEvents::GameEnded) return event;
  const int games = PreferencesEx::Increment(CompletedGamesCountKey);

  const auto rules = SDK::RemoteConfig().Get<std::vector<GcProEventConfig>>("appsflyer_gc_pro_events");
  if (!rules || rules->empty() || Preferences::GetInt(GcProEventLoggedKey) == 1 || games < rules->front().Games ||
      Preferences::GetInt(FreshUserKey) != 1)
    return event;
  // Only the first rule of the list has any effect.
  const GcProEventConfig& rule = rules->front();
  const std::vector<double> values = RevenueValues();
  // A rule that counts no interstitials has nothing to average, so it never fires.
  if (rule.InterstitialCount <= 0 || values.size() < static_cast<std::size_t>(rule.InterstitialCount)) return event;
  // Averages the oldest stored values and scales revenue per ad to revenue per thousand. With a
  // count of 2 and stored values 0.01, 0.02 and 0.09, the result is 0.015 * 1000 = 15; the third
  // value plays no part.
  const double averageCpm =
      std::accumulate(values.begin(), values.begin() + rule.InterstitialCount, 0.0) / rule.InterstitialCount * 1000;
  if (averageCpm < rule.InterstitialAvgCpm) return event;

  // Goes through all processors again, including this one, which returns at once because the name
  // differs. It is dispatched before the game end event that caused it.
  SDK::Analytics().LogEvent("GC_pro");
  Preferences::SetInt(GcProEventLoggedKey, 1);
  return event;
}

void AppsFlyerManager::SendAdRevenue(const std::string& adProviderName, const std::string& networkName,
                                     const std::string& adUnit, const std::string& adFormat, double revenue) {
  if (adFormat == "interstitial") {
    std::vector<double> values = RevenueValues();
    // Keeps the first values and not the latest: once the list is full, later interstitials no
    // longer change the average. A rule that asks for more than MaxCpmValues can't be met.
    if (values.size() < MaxCpmValues) {
      values.push_back(revenue);
      SetRevenueValues(values);
    }
  }
  // Has to come before the next two calls, which compare the cumulative total that it updates.
  SendClientRevenue(Decimal::FromDouble(revenue));
  PassMilestone(adProviderName, networkName, adUnit, adFormat, revenue);
  ReachThreshold(adProviderName, networkName, adUnit, adFormat, revenue);

  // The library gets the full, unrounded revenue of each ad, with no time limit. Provider names
  // are matched exactly, and any other becomes "Custom".
  Vendor::Get().LogAdRevenue({.mediationNetwork = adProviderName == "max"          ? "ApplovinMax"
                                                  : adProviderName == "ironsource" ? "IronSource"
                                                                                   : "Custom",
                              .monetizationNetwork = networkName,
                              .currency = "USD",
                              .revenue = revenue,
                              .additionalParameters = {{"ad_type", adFormat}, {"ad_unit", adUnit}}});
}

// Reports revenue in steps of 0.00001 and carries the rest over to the next ad, so that tiny
// amounts add up instead of being lost. With nothing carried, 0.012345 reports 0.01234 and keeps
// 0.000005; a next ad of 0.000007 makes 0.000012, which reports 0.00001 and keeps 0.000002.
void AppsFlyerManager::SendClientRevenue(Decimal revenue) {
  const Decimal total = revenue + StoredDecimal(RevenueReminderKey);
  const Decimal reported = total.Floor(5);
  Preferences::SetString(RevenueReminderKey, (total - reported).ToText());
  // Grows by the reported part only, so no revenue is counted both here and in the remainder. It
  // also grows after the timeframe has ended, when the two events below are no longer sent.
  SetCumulativeRevenue(CumulativeRevenue() + reported);
  const std::string text = reported.ToFixed(5);
  SendEventWithinAdRevenueTimeframe("client_ad_revenue", {{"af_currency", "USD"}, {"af_revenue", text}});
  SendAdjustEventWithinAdRevenuTimeframe("client_ad_revenue", {{"revenue", text}});
}

// Logs one event each time the cumulative revenue passes the next milestone. A call passes at most
// one, so after a large jump the following ads catch up one by one.
void AppsFlyerManager::PassMilestone(const std::string& adProviderName, const std::string& networkName,
                                     const std::string& adUnit, const std::string& adFormat, double revenue) {
  const auto saved = SavedRevenueThresholds();
  std::vector<Decimal> steps =
      saved ? *saved
            : DecimalsOf(SDK::RemoteConfig().Get<Json>("ccrtcumulative_thresholds").value_or(JsonArray{0.05, 0.02}));
  // An empty list has no step to reach.
  if (steps.empty()) return;
  const int reached = ReachedThresholdsCount();
  // Past the end of the list the last step repeats. With steps 0.05 and 0.02 the milestones lie at
  // 0.05, 0.07, 0.09 and so on.
  const auto stepAt = [&](int k) { return steps[std::min<std::size_t>(k, steps.size() - 1)]; };
  Decimal target;
  for (int k = 0; k <= reached; ++k) target += stepAt(k);
  if (CumulativeRevenue() < target) return;

  // Counted before anything is sent, so a send that throws doesn't repeat the milestone.
  SetReachedThresholdsCount(reached + 1);
  // The events carry the size of the step and not the total: the milestone at 0.09 is reported as
  // 0.02.
  const Decimal step = stepAt(reached);
  // Firebase gets every milestone, while the two events after it stop when the timeframe ends.
  FirebaseAnalyticsTracker::SendCcrtCumulativeEvent(adProviderName, networkName, adUnit, adFormat, revenue,
                                                    step.ToDouble());
  SendEventWithinAdRevenueTimeframe("ccrtcumulative", {{"af_currency", "USD"}, {"af_revenue", step.ToFixed(5)}});
  SendAdjustEventWithinAdRevenuTimeframe("ccrtcumulative", {{"threshold", step.ToFixed(5)}});
  // The first milestone freezes the list. The stored count only makes sense with the steps it was
  // counted by, so later changes in the remote config must not move the targets.
  if (!saved) SetSavedRevenueThresholds(steps);
}

void AppsFlyerManager::ReachThreshold(const std::string& adProviderName, const std::string& networkName,
                                      const std::string& adUnit, const std::string& adFormat, double revenue) {
  const Decimal threshold =
      Decimal::FromDouble(SDK::RemoteConfig().GetFloat("appsflyer_client_ad_revenue_threshold", 50));
  // Happens once per install: after the flag is set, a raised threshold doesn't bring the events
  // back.
  if (CustomClientRevenueThresholdReached() || CumulativeRevenue() < threshold) return;
  const double cumulative = CumulativeRevenue().ToDouble();
  FirebaseAnalyticsTracker::SendCctrEvent(adProviderName, networkName, adUnit, adFormat, revenue, cumulative);
  SendEventWithinAdRevenueTimeframe("CustomClientRevenueThresholdReached", {});
  SendAdjustEventWithinAdRevenuTimeframe("CustomClientRevenueThresholdReached", {});
  SDK::Analytics().LogEvent("CCRTNoTimeframe", JsonObject{{"cumulative_revenue", cumulative}});
  // Set last, so if one of the calls above throws, the next ad tries again.
  SetCustomClientRevenueThresholdReached(true);
}

bool AppsFlyerManager::AdRevenueTimeframeEnded() const {
  const float hours = SDK::RemoteConfig().GetFloat("appsflyer_client_ad_revenue_timeframe", 24);
  // Exactly the given number of hours is still inside: with 24, an install 24.5 hours old is out.
  return (DateTime::UtcNow() - SDK::Stats().InstallDate).TotalHours() > hours;
}

void AppsFlyerManager::SendEventWithinAdRevenueTimeframe(const std::string& name, const Values& payload) {
  if (!AdRevenueTimeframeEnded()) SendEvent(name, payload);
}

void AppsFlyerManager::SendAdjustEvent(const std::string& name, const Values& payload) {
  IAdjustManager::Instance().SendEvent(name, payload);
}

void AppsFlyerManager::SendAdjustEventWithinAdRevenuTimeframe(const std::string& name, const Values& payload) {
  if (!AdRevenueTimeframeEnded()) SendAdjustEvent(name, payload);
}

Decimal AppsFlyerManager::CumulativeRevenue() const { return StoredDecimal(CumulativeRevenueKey); }
void AppsFlyerManager::SetCumulativeRevenue(Decimal value) {
  Preferences::SetString(CumulativeRevenueKey, value.ToText());
}
int AppsFlyerManager::ReachedThresholdsCount() const { return Preferences::GetInt(ReachedThresholdsCountKey); }
void AppsFlyerManager::SetReachedThresholdsCount(int count) { Preferences::SetInt(ReachedThresholdsCountKey, count); }

std::optional<std::vector<Decimal>> AppsFlyerManager::SavedRevenueThresholds() const {
  // Tells "never saved" apart from a saved list, which PassMilestone needs to know whether the
  // steps are already frozen.
  if (!Preferences::HasKey(SavedRevenueThresholdsKey)) return std::nullopt;
  return DecimalsOf(PreferencesEx::GetObject<Json>(SavedRevenueThresholdsKey));
}
void AppsFlyerManager::SetSavedRevenueThresholds(const std::vector<Decimal>& steps) {
  JsonArray texts;
  // Written as text so that the steps come back digit for digit.
  for (const Decimal& step : steps) texts.push_back(step.ToText());
  PreferencesEx::SetObject(SavedRevenueThresholdsKey, Json(std::move(texts)));
}

bool AppsFlyerManager::CustomClientRevenueThresholdReached() const {
  return Preferences::GetInt(ThresholdReachedKey) == 1;
}
void AppsFlyerManager::SetCustomClientRevenueThresholdReached(bool reached) {
  Preferences::SetInt(ThresholdReachedKey, reached);
}

std::vector<double> AppsFlyerManager::RevenueValues() const {
  return PreferencesEx::GetObject<std::vector<double>>(CpmValuesKey);
}
void AppsFlyerManager::SetRevenueValues(const std::vector<double>& values) {
  PreferencesEx::SetObject(CpmValuesKey, values);
}

// Leaves out labels that aren't set. The payload is not included, so events sent through the
// tracker reach AppsFlyer without it.
OrderedMap<std::string, std::string> StandardFieldsOf(const Tracking::Event& event) {
  OrderedMap<std::string, std::string> fields;
  // Pairs each key with a pointer to the label, which saves copying. In the loop, the first star
  // reaches the label and the second its text.
  for (const auto& [key, value] : {std::pair{"game_type", &event.GameType},
                                   {"screen_name", &event.ScreenName},
                                   {"argument_type", &event.ArgumentType},
                                   {"argument_value", &event.ArgumentValue},
                                   {"subgame", &event.Subgame}})
    if (*value) fields[key] = **value;
  return fields;
}

void AppsFlyerAnalyticsTracker::Init() {
  AppsFlyerManager::Instance().Init();
  // The JSON list wins whenever it is present, even if empty; the comma-separated one is only the
  // fallback. Both are read once, so a later change in the remote config takes effect at the next
  // start.
  if (auto list = SDK::RemoteConfig().Get<std::vector<std::string>>("appsflyer_event_allowlist")) {
    allowlist_ = {list->begin(), list->end()};
  } else if (const std::string names = SDK::RemoteConfig().GetString("appsflyer_event_whitelist"); !names.empty()) {
    for (std::string& name : Split(names, ",")) allowlist_.insert(std::move(name));
  }
}

bool AppsFlyerAnalyticsTracker::IsAllowed(const std::string& name) const {
  // The event's name is lowercased but the entries are not, so they have to be written in
  // lowercase. "GC_pro" needs no entry.
  return name == "GC_pro" || allowlist_.contains(ToLower(name));
}

// Trims underscores and spaces at both ends, drops apostrophes and turns inner spaces into
// underscores: "_Player's Level Up " becomes "Players_Level_Up". A name made only of underscores
// and spaces becomes empty.
std::string AppsFlyerAnalyticsTracker::AdaptedName(std::string_view name) {
  const std::size_t first = name.find_first_not_of("_ "), last = name.find_last_not_of("_ ");
  std::string adapted;
  if (first == name.npos) return adapted;
  for (const char c : name.substr(first, last - first + 1))
    if (c != '\'') adapted += c == ' ' ? '_' : c;
  return adapted;
}

void AppsFlyerAnalyticsTracker::LogEventImplementation(Tracking::Event event, std::optional<DateTime>) {
  // The list is checked against the name as logged, not the adapted one: "Level Up" needs the
  // entry "level up".
  if (IsAllowed(event.Name)) AppsFlyerManager::Instance().SendEvent(AdaptedName(event.Name), StandardFieldsOf(event));
}

void AppsFlyerAnalyticsTracker::LogInAppPurchaseRevenue(const std::string& currencyIsoCode, Decimal revenue,
                                                        const std::string& contentType) {
  // Purchases skip the allowlist and are always passed on.
  AppsFlyerManager::Instance().SendPurchaseEvent(currencyIsoCode, revenue, contentType);
}

}  // namespace Corvane
