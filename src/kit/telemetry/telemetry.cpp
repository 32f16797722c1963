/*
 * Decides whether telemetry runs and connects the collectors to analytics and traces. The
 * Initialize overloads end in one that creates the single Telemetry instance, and the static calls
 * are forwarded to it, or logged as errors while there is none. The remote configuration, the
 * device check and a random draw made once together switch the reporters, and the configured names
 * become the metric list for the collectors. Values come back through ReportersRegistry, which
 * sends events to IAnalytics and replays measured times as traces.
 */
#include "kit/telemetry/telemetry.h"

#include "kit/analytics/pipeline/analytics_pipeline.h"
#include "kit/analytics/pipeline/corvane_analytics_sink.h"
#include "kit/analytics/pipeline/decorators.h"
#include "kit/analytics/pipeline/platform_analytics_proxy.h"
#include "kit/core/lifecycle.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "platform/device.h"

#include <charconv>

namespace Corvane {
namespace {

using Metrics::Metric;

constexpr std::string_view kLog = "[CRVSDK][Telemetry]";

// The slot for the one instance; null means not initialized, which Initialize, IsInitialized and
// Instance all test.
struct TelemetryState {
  std::shared_ptr<Telemetry> instance;
};
std::shared_ptr<Telemetry>& TheInstance() { return Static<TelemetryState>().instance; }

// The names the remote configuration may use, matched exactly and with case. Some differ from the
// enum: "FrameStabilityAverage" is FrameAverage and "Battery" is BatteryConsumption. A metric
// without an entry here cannot be switched on by configuration.
const std::pair<std::string_view, Metric> kAliases[] = {
    {"FirstLoadTime", Metric::FirstLoadTime},   {"SubsequentLoadTime", Metric::SubsequentLoadTime},
    {"FrameStability", Metric::FrameStability}, {"FrameStabilityAverage", Metric::FrameAverage},
    {"RuntimeMemory", Metric::RuntimeMemory},   {"ThermalState", Metric::ThermalState},
    {"Battery", Metric::BatteryConsumption},    {"ResumeTime", Metric::ResumeTime}};

// The kit pipeline's own-backend sink, or a sink of its own where the kit has no pipeline: one sink per queue file.
std::shared_ptr<IAnalyticsSink> OwnBackendSink(const std::shared_ptr<IAnalyticsProxy>& proxy) {
  // The cast gives null both when there is no analytics module and when it is of another type, and
  // either way a new sink is made.
  if (const auto kit = std::dynamic_pointer_cast<AnalyticsPipeline>(SDKCore::GetModule<IAnalytics>()))
    if (auto sink = kit->FindSink<CorvaneAnalyticsSink>()) return sink;
  return std::make_shared<CorvaneAnalyticsSink>(LoggerFactoryExtensions::GetAnalyticsLogger(), proxy);
}

}  // namespace

// These keys are the contract with the remote configuration: renaming one here makes the value
// sent under the old key go unread.
void TelemetryConfig::Members(JsonMembers& m) {
  m("enabled", Enabled);
  m("low_end_devices_enabled", LowEndDevicesEnabled);
  m("activation_rate", ActivationRate);
  m("enabled_metrics", EnabledMetrics);
}

// No list gives an empty result rather than none, and MetricCollector::Setup takes an empty list
// as an order to switch off. Duplicates are kept, since Setup puts them into a set.
std::vector<Metric> MetricAliases::ParseToMetrics(const std::optional<std::vector<std::string>>& names) {
  std::vector<Metric> metrics;
  if (!names) return metrics;
  for (const std::string& name : *names)
    if (const auto* alias = std::ranges::find(kAliases, name, &std::pair<std::string_view, Metric>::first);
        alias != std::end(kAliases))
      metrics.push_back(alias->second);
  // Each known name adds exactly one metric, so a shorter result means unknown names: three names
  // with one misspelt give two metrics and one warning, and the two still work.
  if (metrics.size() < names->size())
    SDK::Logger().Warning(
        "{} Mismatch detected: Some of the parameters do not match the metric configured names. Check that the names "
        "of the metrics provided are present in PredefinedMetricsConfig.",
        kLog);
  return metrics;
}

// An empty name marks a metric that has no trace; ReportTrace logs an error for it and starts
// nothing.
std::string_view TraceNames::Of(Metric metric) {
  switch (metric) {
    case Metric::FirstLoadTime: return "[CRV] First Load Time";
    case Metric::SubsequentLoadTime: return "[CRV] 1+ Load Time";
    case Metric::ResumeTime: return "[CRV] Game Resume Time";
    default: return "";
  }
}

// Getting the plug-in's object fails on this platform, so these keep to the rule for a missing object.
void AndroidTraceReporter::SetEnabled(bool enabled) {
  if (!enabled) hasObject_ = false;
}
void AndroidTraceReporter::StartTrace(const std::string&) {}
void AndroidTraceReporter::StopTrace(const std::string&) {}
void AndroidTraceReporter::SetAttribute(const std::string&, const std::string&, const std::string&) {}
void AndroidTraceReporter::SetMetric(const std::string&, const std::string&, std::int64_t) {}

// A metric outside the cases is dropped without a log entry. Once enabled, analytics_ must not be
// null, as it is dereferenced before the metric is looked at.
void AnalyticsEventReporter::Report(Metric metric, std::optional<std::string> text, float value) {
  if (!enabled_) return;
  IAnalytics& analytics = *analytics_;
  switch (metric) {
    case Metric::FirstLoadTime: return analytics.SendFirstLoadTimeEvent(std::move(text), value);
    case Metric::SubsequentLoadTime: return analytics.SendSubsequentLoadTimeEvent(std::move(text), value);
    case Metric::FrameStability: return analytics.SendFPSStabilityEvent(std::move(text), value);
    case Metric::FrameAverage: return analytics.SendFPSAverageEvent(std::move(text), value);
    case Metric::RuntimeMemory: return analytics.SendRuntimeMemoryUseEvent(std::move(text), value);
    case Metric::ThermalState: return analytics.SendThermalStateEvent(std::move(text), value);
    case Metric::BatteryConsumption: return analytics.SendBatteryConsumptionEvent(std::move(text), value);
    case Metric::ResumeTime: return analytics.SendGameResumeTimeEvent(std::move(text), value);
    default: return;
  }
}

ReportersRegistry::ReportersRegistry(std::shared_ptr<IAnalytics> analytics,
                                     std::shared_ptr<ITraceReporter> traceReporter)
    : traceReporter_(std::move(traceReporter)),
      eventReporter_(std::make_shared<AnalyticsEventReporter>(std::move(analytics))) {}

// Gates both outputs together. Reports made while this is off are not queued here, so it has to be
// on before collectors start to send.
void ReportersRegistry::SetEnabled(bool enabled) {
  traceReporter_->SetEnabled(enabled);
  eventReporter_->SetEnabled(enabled);
}

void ReportersRegistry::ReportEvent(Metric metric, const std::string& value) {
  eventReporter_->ReportEvent(metric, value);
}
void ReportersRegistry::ReportEvent(Metric metric, float value) { eventReporter_->ReportEvent(metric, value); }

void ReportersRegistry::ReportTrace(Metric metric, int milliseconds) {
  const std::string_view name = TraceNames::Of(metric);
  if (name.empty()) return SDK::Logger().Error("{} ReportEvent Unknown Metric: {}", kLog, EnumName(metric));
  // The time has already passed when it is reported, so the trace is replayed: it starts now and
  // stops after the same length, 1.5 s later for 1500 ms.
  traceReporter_->StartTrace(std::string(name));
  StopAfter(std::string(name), milliseconds);
}

// The name is taken by value because the coroutine still needs it after ReportTrace has returned.
// It also reads traceReporter_ through this after the wait.
Task<> ReportersRegistry::StopAfter(std::string name, int milliseconds) {
  // Dividing by a double keeps fractions: 250 ms waits 0.25 s, where integer division would give
  // 0.
  co_await RealSeconds(milliseconds / 1000.0);
  traceReporter_->StopTrace(name);
}

PlatformSDKProxy::PlatformSDKProxy() : analyticsProxy_(std::make_shared<PlatformAnalyticsProxy>()) {
  // Reads the configuration afresh on each update. If that read fails, listeners get an empty
  // value, which switches telemetry off.
  SDK::RemoteConfig().Updated.Subscribe(*this, [this] { configUpdated_.Raise(GetTelemetryConfig()); });
}

bool PlatformSDKProxy::Initialized() const { return SDK::Initialized(); }
bool PlatformSDKProxy::FirstStartup() const { return SDK::Stats().FirstStartup(); }
AppLifecycleHelper& PlatformSDKProxy::LifecycleHelper() { return SDK::LifecycleHelper(); }

std::optional<TelemetryConfig> PlatformSDKProxy::GetTelemetryConfig() const {
  // A malformed configuration must not stop the game, so an exception becomes a log entry and an
  // empty result.
  try {
    return SDK::RemoteConfig().Get<TelemetryConfig>(TelemetryConfig::Key);
  } catch (const std::exception& error) {
    SDK::Logger().Error("{} TelemetryConfig Retrieval Error: {}", kLog, error.what());
    return std::nullopt;
  }
}

bool LowEndDeviceHelper::IsOSVersionUnsupported(const std::string& operatingSystem) {
  const std::vector<std::string> parts = Split(operatingSystem, " ");
  int version = 0;
  // The version is the third word, and parsing stops at the first character that is not a digit:
  // "Android OS 11 / API-30" gives 11 and is unsupported, "Android OS 7.1.2" gives 7. Text with
  // fewer than three words, or whose third word does not start with a number, counts as supported.
  return parts.size() > 2 &&
         std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), version).ec == std::errc() &&
         version <= 11;
}

bool LowEndDeviceHelper::IsOSVersionUnsupported() {
  return IsOSVersionUnsupported(Platform::Device::Get().operatingSystem);
}

bool LowEndDeviceHelper::IsIOSVersionUnsupported(const std::string& version) {
  const auto dot = version.find('.');
  if (dot == std::string::npos) return false;
  int major = 0;
  const auto [end, error] = std::from_chars(version.data(), version.data() + dot, major);
  // All the text before the first dot has to be a number: "16.4" is unsupported, "17.0" is
  // supported. "16" without a dot and "16b.1" cannot be judged and count as supported.
  return error == std::errc() && end == version.data() + dot && major < 17;
}

bool LowEndDeviceHelper::IsThisALowEndDevice(const std::string& operatingSystem, int screenWidth, int screenHeight,
                                             std::int64_t memoryMb, int processorCount) {
  // An old system decides alone, whatever the hardware scores.
  if (IsOSVersionUnsupported(operatingSystem)) {
    SDK::Logger().Info("Device detected as Low-End based on Operating System.");
    return true;
  }
  // One point each for screen, memory and processor, so the score runs from 0 to 3. A screen short
  // in both directions still gives one point.
  const int score = (screenWidth < LowEndScreenWidth || screenHeight < LowEndScreenHeight) +
                    (memoryMb < LowEndRamThresholdMb) + (processorCount < LowEndCpuCoresThreshold);
  if (score < LowEndDeviceScoreThreshold) return false;
  SDK::Logger().Info("Device detected as Low-End based on hardware specs.");
  return true;
}

bool LowEndDeviceHelper::IsThisALowEndDevice() {
  const auto& device = Platform::Device::Get();
  return IsThisALowEndDevice(device.operatingSystem, int(kScreenSize.x), int(kScreenSize.y),
                             Platform::Device::ReadMemory().totalBytes / 1048576, device.processorCount);
}

void Telemetry::Initialize() {
  SDK::Logger().Warning("{} Telemetry.Initialize() is deprecated. Please use Telemetry.Initialize(IAnalytics) instead.",
                        kLog);
  // Refused before anything is built: a second pipeline would add nothing but work.
  if (TheInstance()) return SDK::Logger().Warning("{} Telemetry is already initialized.", kLog);
  try {
    const auto proxy = std::make_shared<PlatformSDKProxy>();
    const auto analyticsProxy = proxy->AnalyticsProxy();
    const auto analytics = AnalyticsBuilder(analyticsProxy)
                               .WithGlobalSinks({OwnBackendSink(analyticsProxy)})
                               .WithGlobalDecorators({std::make_shared<AnalyticsTrackerDecorator>(analyticsProxy)})
                               .Build();
    // The pipeline is started before it is handed over, since collectors may send through it once
    // Telemetry switches them on.
    analytics->Init();
    Initialize(analytics);
  } catch (const std::exception& error) {
    SDK::Logger().Error("{} Initialization error: {}", kLog, error.what());
  }
}

// The same reporters object goes to the collectors and to Telemetry, so switching it there gates
// what the collectors send. The proxy and the lifecycle helper are used here before the final
// overload checks that the SDK is initialized; an exception they throw ends up in the log below.
void Telemetry::Initialize(std::shared_ptr<IAnalytics> analytics) {
  try {
    const auto proxy = std::make_shared<PlatformSDKProxy>();
    auto reporters = std::make_shared<ReportersRegistry>(std::move(analytics));
    auto collectors =
        std::make_shared<Metrics::CollectorsRegistry>(proxy->LifecycleHelper(), reporters, proxy->FirstStartup());
    Initialize(proxy, std::move(collectors), std::move(reporters));
  } catch (const std::exception& error) {
    SDK::Logger().Error("{} Initialization error: {}", kLog, error.what());
  }
}

void Telemetry::Initialize(std::shared_ptr<IPlatformSDKProxy> proxy,
                           std::shared_ptr<Metrics::ICollectorsRegistry> collectors,
                           std::shared_ptr<IReportersRegistry> reporters) {
  // Both refusals leave the existing state alone, so the first instance stays. This overload has
  // no catch of its own: an exception from the Telemetry constructor reaches its caller, which the
  // overloads above turn into a log entry.
  if (!proxy->Initialized())
    return SDK::Logger().Error(
        "{} Platform SDK not initialized. Invoke SDK.init() before attempting to initialize Telemetry", kLog);
  if (TheInstance()) return SDK::Logger().Warning("{} Telemetry is already initialized.", kLog);
  TheInstance() = std::make_shared<Telemetry>(std::move(proxy), std::move(collectors), std::move(reporters));
}

Telemetry::Telemetry(std::shared_ptr<IPlatformSDKProxy> proxy, std::shared_ptr<Metrics::ICollectorsRegistry> collectors,
                     std::shared_ptr<IReportersRegistry> reporters)
    : proxy_(std::move(proxy)),
      collectorsRegistry_(std::move(collectors)),
      reportersRegistry_(std::move(reporters)),
      traceReporter_(reportersRegistry_->GetTraceReporter()) {
  // From a stream of its own: the shared one belongs to the game, whose seeded runs must not move.
  activationRateValue = float(Random(std::hash<std::string>()(NewGuid())).NextDouble());
  // The draw above and this flag have to be set before OnConfigUpdated, which reads both. They are
  // not renewed later, so a new configuration is judged with the same values and a device does not
  // drift in and out while the rate stays the same.
  isLowEndDevice = LowEndDeviceHelper::IsThisALowEndDevice();
  // Applies the present configuration at once; the subscription below only brings later changes.
  OnConfigUpdated(proxy_->GetTelemetryConfig());
  proxy_->TelemetryConfigUpdated().Subscribe(*this, [this](const auto& config) { OnConfigUpdated(config); });
}

// The test for a configuration comes first because the rest dereference it. With a rate of 0.25 a
// draw of 0.2 takes part and one of 0.6 does not; a rate of 1 lets in every draw.
bool Telemetry::ShouldEnableTelemetry(const std::optional<TelemetryConfig>& config) const {
  return config && config->Enabled && (!isLowEndDevice || config->LowEndDevicesEnabled) &&
         activationRateValue <= config->ActivationRate;
}

void Telemetry::OnConfigUpdated(const std::optional<TelemetryConfig>& config) {
  const bool active = ShouldEnableTelemetry(config);
  // Must come before the collectors are set up: a load time that waited for its metric is sent
  // during setup and then marked as sent, so with the reporters still off it would be lost.
  reportersRegistry_->SetEnabled(active);
  // When inactive the names are left out, which gives an empty list and switches off the
  // collectors. An active configuration without a metric list does the same.
  collectorsRegistry_->SetupCollectors(MetricAliases::ParseToMetrics(active ? config->EnabledMetrics : std::nullopt));
}

bool Telemetry::IsInitialized() { return TheInstance() != nullptr; }

// Callers get null after the error is logged and simply do nothing, so calling too early is
// harmless to the game. The pointer is borrowed; the slot keeps ownership.
Telemetry* Telemetry::Instance(std::string_view operation) {
  if (!TheInstance()) {
    SDK::Logger().Error("{} Cannot invoke Telemetry.{} before Telemetry is initialized.", kLog, operation);
    return nullptr;
  }
  return TheInstance().get();
}

// Seconds become whole milliseconds: 4.2 s is reported as 4200. The collector sends one load time
// at most, so calling both NotifyGameIsPlayable and ReportLoadTime does not send two.
void Telemetry::SendLoadTime() { collectorsRegistry_->ReportLoadTime(long(Time::Get().real * 1000)); }

void Telemetry::NotifyGameIsPlayable() {
  if (auto* telemetry = Instance("NotifyGameIsPlayable")) telemetry->SendLoadTime();
}
void Telemetry::ReportLoadTime() {
  if (auto* telemetry = Instance("ReportLoadTime")) telemetry->SendLoadTime();
}
// This and the three calls below go straight to the trace reporter, past the collectors and their
// metric list.
void Telemetry::StartTrace(const std::string& name) {
  if (auto* telemetry = Instance("StartTrace")) telemetry->traceReporter_->StartTrace(name);
}
void Telemetry::StopTrace(const std::string& name) {
  if (auto* telemetry = Instance("StopTrace")) telemetry->traceReporter_->StopTrace(name);
}
void Telemetry::SetAttribute(const std::string& traceName, const std::string& attribute, const std::string& value) {
  if (auto* telemetry = Instance("SetAttribute")) telemetry->traceReporter_->SetAttribute(traceName, attribute, value);
}
void Telemetry::SetMetric(const std::string& traceName, const std::string& metric, std::int64_t value) {
  if (auto* telemetry = Instance("SetMetric")) telemetry->traceReporter_->SetMetric(traceName, metric, value);
}

}  // namespace Corvane
