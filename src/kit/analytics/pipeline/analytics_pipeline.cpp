/*
 * Routes each analytics event by its category names: the fixed events are built at the top, and
 * SendEvent counts them, lets preprocessors and decorators change them, then hands them to
 * Dispatch for sinks, postprocessors and milestones. Members get in through the builder, or
 * through the Add methods until Init has run, and both ways end in AddMembers. Init must come
 * before the first event, since an event sent earlier is logged and lost. Pipelines share one
 * event counter. Exceptions raised while an event is processed are logged here and do not reach
 * the game code that sent it.
 */
#include "kit/analytics/pipeline/analytics_pipeline.h"

#include "kit/analytics/pipeline/corvane_analytics_sink.h"
#include "kit/analytics/pipeline/decorators.h"
#include "kit/analytics/pipeline/platform_analytics_proxy.h"
#include "kit/analytics/pipeline/vendor_sinks.h"
#include "kit/core/sdk.h"

namespace Corvane {
namespace {

// A missing key and a value of another type look alike to the caller: a number 5 stored under the
// key gives nullopt, not "5".
std::optional<std::string> TextEntry(const AnalyticsEvent& event, std::string_view key) {
  const Json* value = event.Data.Find(key);
  if (!value || !value->IsString()) return std::nullopt;
  return value->ToString();
}

// One class of member at most in each category: a second instance is dropped without a word.
template <class T>
void AddMembers(CategoryMap<T>& map, std::vector<std::shared_ptr<T>> items, const Categories* categories) {
  // A null list adds the items nowhere; it does not mean every category.
  if (!categories) return;
  for (const std::string& category : *categories) {
    auto& list = map[category];
    // The pointer is copied, not the object, so an item listed under two categories is one shared
    // instance in both.
    for (const auto& item : items)
      if (std::ranges::none_of(list, [&](const auto& held) { return typeid(*held) == typeid(*item); }))
        list.push_back(item);
  }
}

// Counts rise by 5 up to 30 and by 10 from there to 150. The three ad impression events share this
// table.
const std::vector<int> kAdMilestones{5, 10, 15, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};

// The holder starts out empty, so the counter can be built later, when a proxy is there to supply
// its constructor argument.
struct StaticCounter {
  std::unique_ptr<Corvane::EventCounter> counter;
};

}  // namespace

// Gives "count" for the session events below, and nullopt for the ad impressions, which carry no
// Data.
std::optional<std::string> AnalyticsEventExtensions::GetArgumentType(const AnalyticsEvent& event) {
  return TextEntry(event, "argument_type");
}
std::optional<std::string> AnalyticsEventExtensions::GetArgumentValue(const AnalyticsEvent& event) {
  return TextEntry(event, "argument_value");
}

// Members are looked up in the order of the categories: those under "Session_Start" act first,
// then "SessionState", then "Global". Screen and argument go into Data, which the Corvane sink
// reads by key into record fields, while state and details travel in the payload.
void IAnalytics::SendSessionStartEvent(std::string state, std::string details, std::string screen_name,
                                       std::string argument_value) {
  SendEvent({.Name = "Session_Start",
             .Categories = {"Session_Start", "SessionState", "Global"},
             .Data = {{"argument_type", "count"}, {"screen_name", screen_name}, {"argument_value", argument_value}},
             .Payload = JsonObject{{"state", state}, {"details", details}}});
}

void IAnalytics::SendSessionEndEvent(float session_length, std::string details, std::string screen_name,
                                     std::string argument_value) {
  SendEvent({.Name = "Session_End",
             .Categories = {"Session_End", "SessionState", "Global"},
             .Data = {{"argument_type", "count"}, {"screen_name", screen_name}, {"argument_value", argument_value}},
             .Payload = JsonObject{{"session_length", session_length}, {"details", details}}});
}

// The break length goes into the payload as the caller gives it, with no conversion.
void IAnalytics::SendSessionResumeEvent(std::string state, float break_length, std::string details,
                                        std::string screen_name, std::string argument_value) {
  SendEvent({.Name = "Session_Resume",
             .Categories = {"Session_Resume", "SessionState", "Global"},
             .Data = {{"argument_type", "count"}, {"screen_name", screen_name}, {"argument_value", argument_value}},
             .Payload = JsonObject{{"state", state}, {"break_length", break_length}, {"details", details}}});
}

// Carries no argument_type or argument_value, so both getters above give nullopt for it.
void IAnalytics::SendDeepLinkOpenedEvent(std::string details, std::string screen_name) {
  SendEvent({.Name = "DeepLink_Opened",
             .Categories = {"Global"},
             .Data = {{"screen_name", screen_name}},
             .Payload = JsonObject{{"details", details}}});
}

// This name stands in SendMilestonesOnly, so Dispatch keeps the plain event from the sinks, though
// it is still counted and postprocessed.
void IAnalytics::SendAdImpression() {
  SendEvent({.Name = "Ad_Impression", .Categories = {"Ads", "Global"}, .Payload = JsonObject()});
}
// Unlike the general impression, this one goes to the sinks each time. It does not call
// SendAdImpression, so the two names are counted apart.
void IAnalytics::SendAdImpressionInterstitial() {
  SendEvent({.Name = "Ad_Impression_Interstitial", .Categories = {"Ads", "Global"}, .Payload = JsonObject()});
}
void IAnalytics::SendAdImpressionRewarded() {
  SendEvent({.Name = "Ad_Impression_Rewarded", .Categories = {"Ads", "Global"}, .Payload = JsonObject()});
}

// Without a string the key value_string is still written, holding a default Json, so the payload
// has the same two keys either way.
void IAnalytics::SendTelemetryEvent(std::string name, std::optional<std::string> value_string, float value_float) {
  SendEvent({.Name = std::move(name),
             .Categories = {"Global"},
             .Payload = JsonObject{{"value_string", value_string ? Json(*value_string) : Json()},
                                   {"value_float", value_float}}});
}

// The event name is given in full rather than derived from the method name, because the two can
// differ: SendThermalStateEvent sends "Telemetry_ThermalState".
#define CORVANE_TELEMETRY_EVENT(Operation, EventName)                                      \
  void IAnalytics::Operation(std::optional<std::string> value_string, float value_float) { \
    SendTelemetryEvent(EventName, std::move(value_string), value_float);                   \
  }
CORVANE_TELEMETRY_EVENT(SendBatteryConsumptionEvent, "Telemetry_Battery_Consumption")
CORVANE_TELEMETRY_EVENT(SendDataDownloadFrequencyEvent, "Telemetry_Data_Download_Frequency")
CORVANE_TELEMETRY_EVENT(SendDataDownloadVolumeEvent, "Telemetry_Data_Download_Volume")
CORVANE_TELEMETRY_EVENT(SendFirstLoadTimeEvent, "Telemetry_First_Load_Time")
CORVANE_TELEMETRY_EVENT(SendFPSAverageEvent, "Telemetry_FPS_Average")
CORVANE_TELEMETRY_EVENT(SendFPSStabilityEvent, "Telemetry_FPS_Stability")
CORVANE_TELEMETRY_EVENT(SendGameResumeTimeEvent, "Telemetry_Game_Resume_Time")
CORVANE_TELEMETRY_EVENT(SendInstallDownloadSizeEvent, "Telemetry_Install_Download_Size")
CORVANE_TELEMETRY_EVENT(SendInstallStorageSizeEvent, "Telemetry_Install_Storage_Size")
CORVANE_TELEMETRY_EVENT(SendRuntimeMemoryUseEvent, "Telemetry_Runtime_Memory_Use")
CORVANE_TELEMETRY_EVENT(SendSubsequentLoadTimeEvent, "Telemetry_Subsequent_Load_Time")
CORVANE_TELEMETRY_EVENT(SendThermalStateEvent, "Telemetry_ThermalState")
#undef CORVANE_TELEMETRY_EVENT

AnalyticsPipeline::AnalyticsPipeline(std::shared_ptr<IAnalyticsProxy> proxy, AnalyticsMembers members)
    : proxy(std::move(proxy)),
      AttributeMilestones{{"Ad_Impression", kAdMilestones},
                          {"Ad_Impression_Interstitial", kAdMilestones},
                          {"Ad_Impression_Rewarded", kAdMilestones}},
      MilestoneFormats{{"Ad_Impression", "Ad_Impression{0}"},
                       {"Ad_Impression_Interstitial", "Ad_Impression_Interstitial{0}"},
                       {"Ad_Impression_Rewarded", "Ad_Impression_Rewarded{0}"}},
      SendMilestonesOnly{{"Ad_Impression", true}},
      milestoneHelper(*this, *this->proxy),
      members_(std::move(members)) {}

// One for the process, shared by every pipeline, and torn down with the app.
Corvane::EventCounter& AnalyticsPipeline::EventCounter() {
  auto& counter = Static<StaticCounter>().counter;
  // The first caller's proxy decides the constructor argument for the whole process; the proxies
  // of later pipelines are not asked.
  if (!counter) counter = std::make_unique<Corvane::EventCounter>(!proxy->UpdatingUser());
  return *counter;
}

void AnalyticsPipeline::Init() {
  if (initialized_) return;
  // Comes before the sinks start, so that the read of the counts is asked for ahead of their queue
  // files.
  EventCounter();
  // A sink held under both "Global" and "Ads" appears twice in the map; gathering distinct
  // pointers first means it is initialized once. The order of first appearance is kept.
  std::vector<std::shared_ptr<IAnalyticsSink>> sinks;
  for (const auto& [category, list] : members_.sinks)
    for (const auto& sink : list)
      if (std::ranges::find(sinks, sink) == sinks.end()) sinks.push_back(sink);
  // The try sits inside the loop, so a sink that fails to start does not keep the next ones from
  // starting.
  for (const auto& sink : sinks) try {
      sink->Initialize();
    } catch (const std::exception&) {
      SDK::Logger().Exception();
    }
  // Set last and even if a sink failed. An event sent from within a sink's Initialize therefore
  // still counts as too early and is dropped.
  initialized_ = true;
}

void AnalyticsPipeline::SendEvent(AnalyticsEvent event) {
  try {
    // Caught just below, so the caller sees no exception; the event is neither counted nor kept
    // for later.
    if (!initialized_) throw NotInitializedException();
    // The event gets its own copy of the sink map, replacing whatever the caller put there. A
    // preprocessor can thus reroute this one event without touching the pipeline.
    event.Sinks = members_.sinks;
    Corvane::EventCounter& counter = EventCounter();
    // Counted under the name as sent, before a preprocessor can change it. The count stands even
    // if a later step throws and the event goes no further.
    counter.IncrementCount(event.Name);
    for (const std::string& category : event.Categories)
      if (const auto* list = members_.preprocessors.Find(category))
        for (const auto& item : *list) item->ProcessEvent(event);
    // A second pass over the categories, so that decorators see the event after the preprocessors
    // of all its categories have run.
    for (const std::string& category : event.Categories)
      if (const auto* list = members_.decorators.Find(category))
        for (const auto& item : *list) item->DecorateEvent(event);
    // The callback may run after this call has returned, so it owns the event and holds the
    // pipeline by a handle. If the pipeline is gone by then, the event is dropped.
    counter.AfterCounting([self = Handle(this), event = std::move(event)]() mutable {
      if (self) self->Dispatch(event);
    });
  } catch (const std::exception&) {
    SDK::Logger().Exception();
  }
}

// Needs its own try, because a delayed call no longer runs inside the one in SendEvent.
void AnalyticsPipeline::Dispatch(AnalyticsEvent& event) {
  try {
    // The presence of the name decides, not the bool stored with it: an entry set to false would
    // hold the event back too.
    if (!SendMilestonesOnly.contains(event.Name)) SendToSinks(event);
    for (const std::string& category : event.Categories)
      if (const auto* list = members_.postprocessors.Find(category))
        for (const auto& item : *list) item->ProcessEvent(event, *this);
    // Runs last, so a postprocessor that throws also costs the event its milestone, whereas a
    // failing sink does not.
    milestoneHelper.SendMilestoneEvent(event);
  } catch (const std::exception&) {
    SDK::Logger().Exception();
  }
}

// Reads the map carried by the event, not the pipeline's own, so any rerouting takes effect here.
// A sink listed under two of the event's categories is called once for each.
void AnalyticsPipeline::SendToSinks(const AnalyticsEvent& event) {
  for (const std::string& category : event.Categories)
    if (const auto* list = event.Sinks.Find(category))
      for (const auto& sink : *list) try {
          sink->SendEvent(event);
        } catch (const std::exception&) {
          SDK::Logger().Exception();
        }
}

template <class T>
void AnalyticsPipeline::Add(CategoryMap<T>& map, std::vector<std::shared_ptr<T>> items, const Categories* categories) {
  // Init is the one place that initializes sinks, so a sink added afterwards would receive events
  // without having been started. This exception does reach the caller, and the map is left
  // untouched.
  if (initialized_) throw AlreadyInitializedException();
  AddMembers(map, std::move(items), categories);
}

void AnalyticsPipeline::AddDecorators(std::vector<std::shared_ptr<IAnalyticsDecorator>> items,
                                      const Categories* categories) {
  Add(members_.decorators, std::move(items), categories);
}
void AnalyticsPipeline::AddSinks(std::vector<std::shared_ptr<IAnalyticsSink>> items, const Categories* categories) {
  Add(members_.sinks, std::move(items), categories);
}
void AnalyticsPipeline::AddPreprocessors(std::vector<std::shared_ptr<IAnalyticsPreprocessor>> items,
                                         const Categories* categories) {
  Add(members_.preprocessors, std::move(items), categories);
}
void AnalyticsPipeline::AddPostprocessors(std::vector<std::shared_ptr<IAnalyticsPostprocessor>> items,
                                          const Categories* categories) {
  Add(members_.postprocessors, std::move(items), categories);
}

AnalyticsBuilder& AnalyticsBuilder::WithDefaults() {
  const auto& logger = LoggerFactoryExtensions::GetAnalyticsLogger();
  WithGlobalDecorators(
      {std::make_shared<AnalyticsTrackerDecorator>(proxy_), std::make_shared<GameRoundIdDecorator>(proxy_)});
  // Sinks are called in this order. If the builder already holds a sink of one of these classes
  // under "Global", that earlier one stays and the default is dropped.
  WithGlobalSinks({std::make_shared<CorvaneAnalyticsSink>(logger, proxy_),
                   std::make_shared<AppsFlyerAnalyticsSink>(proxy_),
                   std::make_shared<FirebaseAnalyticsSink>(FirebaseAnalyticsSink::TypedLogger(), proxy_),
                   std::make_shared<AdjustAnalyticsSink>(proxy_)});
  // None of the fixed events above names this category, so memory data is added just to events
  // that list it themselves.
  const Categories memory{"MemoryInfo"};
  return WithDecorators({std::make_shared<MemoryInfoDecorator>(proxy_)}, &memory);
}

AnalyticsBuilder& AnalyticsBuilder::WithDecorators(std::vector<std::shared_ptr<IAnalyticsDecorator>> items,
                                                   const Categories* categories) {
  AddMembers(members_.decorators, std::move(items), categories);
  return *this;
}
AnalyticsBuilder& AnalyticsBuilder::WithSinks(std::vector<std::shared_ptr<IAnalyticsSink>> items,
                                              const Categories* categories) {
  AddMembers(members_.sinks, std::move(items), categories);
  return *this;
}
AnalyticsBuilder& AnalyticsBuilder::WithPreprocessors(std::vector<std::shared_ptr<IAnalyticsPreprocessor>> items,
                                                      const Categories* categories) {
  AddMembers(members_.preprocessors, std::move(items), categories);
  return *this;
}
AnalyticsBuilder& AnalyticsBuilder::WithPostprocessors(std::vector<std::shared_ptr<IAnalyticsPostprocessor>> items,
                                                       const Categories* categories) {
  AddMembers(members_.postprocessors, std::move(items), categories);
  return *this;
}

// The member maps are copied but the members are shared: two pipelines built from one builder use
// the same sinks and proxy. The result still needs Init.
std::shared_ptr<IAnalytics> AnalyticsBuilder::Build() const {
  return std::make_shared<AnalyticsPipeline>(proxy_, members_);
}

std::shared_ptr<IAnalytics> SDKModule::Analytics() {
  return AnalyticsBuilder(std::make_shared<PlatformAnalyticsProxy>()).WithDefaults().Build();
}

// Registers the pipeline without initializing it, so the caller has to see to Init before sending.
std::shared_ptr<IAnalytics> SDKModule::Registered() {
  if (!SDKCore::GetModule<IAnalytics>()) SDKCore::SetModule<IAnalytics>(Analytics());
  return SDKCore::GetModule<IAnalytics>();
}

// The Corvane sink stores this reference rather than a copy, so the logger has to outlive the
// sink.
const Logging::ILogger& LoggerFactoryExtensions::GetAnalyticsLogger() {
  return Logging::LoggerFactory::Default().GetLogger({"CRVSDK", "Analytics"});
}

}  // namespace Corvane
