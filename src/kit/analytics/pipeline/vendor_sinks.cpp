/*
 * Filters each event by the vendor's rules, reshapes its name or fields, and hands it on: Firebase
 * events to the vendor library, the attribution ones to the proxy. `Initialize` must come first
 * for Firebase, whose availability it has checked in the background, and for AppsFlyer, whose
 * allow-list it fills; until then their `SendEvent` drops what it gets. Adjust has no such filter.
 * The Firebase state is shared by the whole process, not held per sink.
 */
#include "kit/analytics/pipeline/vendor_sinks.h"

#include "kit/analytics/firebase_analytics_tracker.h"
#include "kit/core/sdk.h"
#include "platform/analytics_vendor.h"

namespace Corvane {
namespace {

using Vendor = Engine::Platform::AnalyticsVendor;

// As the vendor's library, once for the process.
struct VendorSinksState {
  bool firebaseAvailable = false, firebaseInitialized = false, appsFlyerInitialized = false;
};
VendorSinksState& State() { return Static<VendorSinksState>(); }

}  // namespace

bool FirebaseInitializer::IsFirebaseAvailable() { return State().firebaseAvailable; }

Task<> FirebaseInitializer::Init() { State().firebaseAvailable = co_await FirebaseAnalyticsTracker::DependencyCheck(); }

const Logging::ILogger& FirebaseAnalyticsSink::TypedLogger() {
  return Logging::LoggerFactory::Default().GetLogger({"CRVSDK", "Analytics"}, "FirebaseAnalyticsSink");
}

void FirebaseAnalyticsSink::Initialize() {
  // `exchange` tests and sets the flag in one step, so a second call, even on another sink object,
  // neither subscribes nor checks again.
  if (std::exchange(State().firebaseInitialized, true)) return;
  proxy_->IdfaUpdated().Subscribe(*this, [this] {
    if (FirebaseInitializer::IsFirebaseAvailable() && proxy_->IsIdfaAuthorized())
      Vendor::Get().LogEvent("user_att_opt_in");
  });
  // Not awaited: this returns while the check may still be running, and events sent before its
  // answer are dropped, not queued.
  FirebaseInitializer::Init();
}

void FirebaseAnalyticsSink::SendEvent(const AnalyticsEvent& event) {
  if (!FirebaseInitializer::IsFirebaseAvailable()) return;
  // A missing config or a missing list lets all names through. The list is matched against the
  // event's own name, before `AdaptedName` changes it.
  if (const auto config = proxy_->GetFirebaseConfig())
    if (const auto* allowlist = config->EventAllowlist(); allowlist && !allowlist->contains(event.Name)) return;
  logger_.Verbose("Logging Firebase event: {}", event.Name);
  Vendor::Get().LogEvent(FirebaseAnalyticsTracker::AdaptedName(event.Name),
                         event.Payload ? FirebaseParameters(*event.Payload) : Vendor::Parameters());
}

void FirebaseAnalyticsSink::SetUserProperty(const std::string& key, const std::string& value) {
  if (FirebaseInitializer::IsFirebaseAvailable()) Vendor::Get().SetUserProperty(key, value);
}

void AppsFlyerAnalyticsSink::Initialize() {
  const IAnalyticsConfigData& config = proxy_->GetConfigData();
  // The list wins over the string even when it is empty. With neither, the set stays empty and
  // nothing is sent.
  if (auto allowlist = config.AppsflyerEventAllowlist()) {
    EventWhitelist = {allowlist->begin(), allowlist->end()};
  } else if (const auto whitelist = config.AppsflyerEventWhitelist(); whitelist && !whitelist->empty()) {
    // `SendEvent` looks names up in lower case, so an entry with capitals never matches.
    for (std::string& piece : Split(*whitelist, ",")) EventWhitelist.insert(std::move(piece));
  }
  State().appsFlyerInitialized = true;
}

std::string AppsFlyerAnalyticsSink::AdaptedName(std::string_view name) {
  // For "_Game Start's_" the first kept character is at 1 and the last is the "s" before the final
  // "_"; the loop then turns "Game Start's" into "Game_Starts".
  const auto first = name.find_first_not_of("_ "), last = name.find_last_not_of("_ ");
  // Nothing but "_" and spaces, or an empty name, gives "", which `SendEvent` skips.
  if (first == std::string_view::npos) return "";
  std::string adapted;
  for (const char c : name.substr(first, last - first + 1))
    if (c != '\'') adapted += c == ' ' ? '_' : c;
  return adapted;
}

void AppsFlyerAnalyticsSink::SendEvent(const AnalyticsEvent& event) {
  const std::string name = AdaptedName(event.Name);
  if (name.empty()) return;
  std::string lower = name;
  // The `unsigned char` matters: `std::tolower` is undefined for negative values, which a plain
  // `char` may hold.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (!EventWhitelist.contains(lower)) return;
  if (std::ranges::find(event.Categories, "AppFlyerPurchase") != event.Categories.end()) {
    const Json* currency = event.Data.Find("currencyIsoCode");
    const Json* revenue = event.Data.Find("revenue");
    const Json* contentType = event.Data.Find("contentType");
    // Thrown before either send, so an incomplete purchase sends nothing at all.
    if (!currency || !revenue || !contentType)
      throw std::invalid_argument("A purchase lacks its currency, revenue or type");
    proxy_->SendAppsFlyerPurchaseEvent(currency->IsString() ? currency->ToString() : "", revenue->As<double>(),
                                       contentType->IsString() ? contentType->ToString() : "");
  }
  // A purchase goes out here too, as a plain event after its purchase event, and with its capitals
  // kept.
  proxy_->SendAppsFlyerEvent(name);
}

void AdjustAnalyticsSink::SendEvent(const AnalyticsEvent& event) {
  OrderedMap<std::string, std::string> fields;
  // Absent and null fields are left out, and the others go as text. With "screen_name" set and
  // "subgame" null, only "screen_name" is sent.
  for (const std::string_view field : ForwardedFields)
    if (const Json* value = event.Data.Find(field); value && !value->IsNull())
      fields.insert_or_assign(std::string(field), value->ToString());
  proxy_->SendAdjustEvent(event.Name, fields);
}

}  // namespace Corvane
