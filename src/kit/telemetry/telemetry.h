// The kit's measurements of how well the game runs. The remote record "telemetry" decides whether this device reports
// at all (a switch, low-end devices, a share of app runs drawn once per process) and which metrics the collectors
// (collectors.h) measure; their results go out as analytics events through a pipeline, and as native traces.
// The kit offers this to games; this game uses it in part.
//
// One instance for the process: a later start-up is refused before anything is built. The pipeline that the game's
// start-up builds reports through the kit pipeline's own-backend sink, since two sinks must never write one queue file.
#pragma once

#include "kit/analytics/pipeline.h"
#include "kit/telemetry/collectors.h"
#include "prelude.h"

namespace Corvane {

class AppLifecycleHelper;
struct IAnalyticsProxy;

struct TelemetryConfig {
  static constexpr std::string_view Key = "telemetry";

  bool Enabled = false, LowEndDevicesEnabled = false;
  float ActivationRate = 1;
  std::optional<std::vector<std::string>> EnabledMetrics;

  void Members(JsonMembers& m);
};

struct MetricAliases {
  // Exact names; unknown ones are skipped with a warning. No list gives none.
  static std::vector<Metrics::Metric> ParseToMetrics(const std::optional<std::vector<std::string>>& names);
};

struct TraceNames {
  // Empty for a metric without a trace.
  static std::string_view Of(Metrics::Metric metric);
};

struct ITraceReporter {
  virtual ~ITraceReporter() = default;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void StartTrace(const std::string& name) = 0;
  virtual void StopTrace(const std::string& name) = 0;
  virtual void SetAttribute(const std::string& traceName, const std::string& attributeName,
                            const std::string& attributeValue) = 0;
  virtual void SetMetric(const std::string& traceName, const std::string& metricName, std::int64_t value) = 0;
};

struct IEventReporter {
  virtual ~IEventReporter() = default;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void ReportEvent(Metrics::Metric metric, const std::string& value) = 0;
  virtual void ReportEvent(Metrics::Metric metric, float value) = 0;
};

struct IReportersRegistry : Metrics::IMetricReporter {
  virtual void SetEnabled(bool enabled) = 0;
  virtual std::shared_ptr<ITraceReporter> GetTraceReporter() = 0;
  virtual std::shared_ptr<IEventReporter> GetEventReporter() = 0;
};

// The phone's performance plug-in. This platform has none, so there is never an object, and every call does nothing.
class AndroidTraceReporter : public ITraceReporter {
 public:
  void SetEnabled(bool enabled) override;
  void StartTrace(const std::string& name) override;
  void StopTrace(const std::string& name) override;
  void SetAttribute(const std::string& traceName, const std::string& attributeName,
                    const std::string& attributeValue) override;
  void SetMetric(const std::string& traceName, const std::string& metricName, std::int64_t value) override;

 private:
  bool hasObject_ = false;
};

// Each metric's event, through the pipeline's operation for it.
class AnalyticsEventReporter : public IEventReporter {
 public:
  explicit AnalyticsEventReporter(std::shared_ptr<IAnalytics> analytics) : analytics_(std::move(analytics)) {}

  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void ReportEvent(Metrics::Metric metric, const std::string& value) override { Report(metric, value, 0); }
  void ReportEvent(Metrics::Metric metric, float value) override { Report(metric, std::nullopt, value); }

 private:
  void Report(Metrics::Metric metric, std::optional<std::string> text, float value);

  std::shared_ptr<IAnalytics> analytics_;
  bool enabled_ = false;
};

class ReportersRegistry : public IReportersRegistry, public Object {
 public:
  explicit ReportersRegistry(std::shared_ptr<IAnalytics> analytics,
                             std::shared_ptr<ITraceReporter> traceReporter = std::make_shared<AndroidTraceReporter>());

  void SetEnabled(bool enabled) override;
  std::shared_ptr<ITraceReporter> GetTraceReporter() override { return traceReporter_; }
  std::shared_ptr<IEventReporter> GetEventReporter() override { return eventReporter_; }
  void ReportEvent(Metrics::Metric metric, const std::string& value) override;
  void ReportEvent(Metrics::Metric metric, float value) override;
  // A native trace that begins now and lasts as long as the measured time.
  void ReportTrace(Metrics::Metric metric, int milliseconds) override;

 private:
  Task<> StopAfter(std::string name, int milliseconds);

  std::shared_ptr<ITraceReporter> traceReporter_;
  std::shared_ptr<IEventReporter> eventReporter_;
};

struct IPlatformSDKProxy {
  virtual ~IPlatformSDKProxy() = default;
  virtual bool Initialized() const = 0;
  virtual bool FirstStartup() const = 0;
  virtual std::optional<TelemetryConfig> GetTelemetryConfig() const = 0;
  virtual AppLifecycleHelper& LifecycleHelper() = 0;
  virtual std::shared_ptr<IAnalyticsProxy> AnalyticsProxy() = 0;
  virtual Event<std::optional<TelemetryConfig>>& TelemetryConfigUpdated() = 0;
};

// Over the kit itself: the record is read afresh at each remote configuration update.
class PlatformSDKProxy : public IPlatformSDKProxy, public Object {
 public:
  PlatformSDKProxy();

  bool Initialized() const override;
  bool FirstStartup() const override;
  std::optional<TelemetryConfig> GetTelemetryConfig() const override;
  AppLifecycleHelper& LifecycleHelper() override;
  std::shared_ptr<IAnalyticsProxy> AnalyticsProxy() override { return analyticsProxy_; }
  Event<std::optional<TelemetryConfig>>& TelemetryConfigUpdated() override { return configUpdated_; }

 private:
  std::shared_ptr<IAnalyticsProxy> analyticsProxy_;
  Event<std::optional<TelemetryConfig>> configUpdated_;
};

struct LowEndDeviceHelper {
  static constexpr int LowEndDeviceScoreThreshold = 2, LowEndCpuCoresThreshold = 4, LowEndRamThresholdMb = 2048,
                       LowEndScreenWidth = 720, LowEndScreenHeight = 1280;

  static bool IsThisALowEndDevice();
  // The same, for a given device.
  static bool IsThisALowEndDevice(const std::string& operatingSystem, int screenWidth, int screenHeight,
                                  std::int64_t memoryMb, int processorCount);
  // Android 11 or older.
  static bool IsOSVersionUnsupported();
  static bool IsOSVersionUnsupported(const std::string& operatingSystem);
  static bool IsIOSVersionUnsupported(const std::string& version);
};

class Telemetry : public Object {
 public:
  // The game's form: a pipeline of its own over the kit pipeline's own-backend sink, then as below.
  static void Initialize();
  static void Initialize(std::shared_ptr<IAnalytics> analytics);
  static void Initialize(std::shared_ptr<IPlatformSDKProxy> proxy,
                         std::shared_ptr<Metrics::ICollectorsRegistry> collectors,
                         std::shared_ptr<IReportersRegistry> reporters);

  static void NotifyGameIsPlayable();
  static void ReportLoadTime();
  static void StartTrace(const std::string& name);
  static void StopTrace(const std::string& name);
  static void SetAttribute(const std::string& traceName, const std::string& attribute, const std::string& value);
  static void SetMetric(const std::string& traceName, const std::string& metric, std::int64_t value);

  static bool IsInitialized();
  bool ShouldEnableTelemetry(const std::optional<TelemetryConfig>& config) const;

  Telemetry(std::shared_ptr<IPlatformSDKProxy> proxy, std::shared_ptr<Metrics::ICollectorsRegistry> collectors,
            std::shared_ptr<IReportersRegistry> reporters);

  float activationRateValue = 0;
  bool isLowEndDevice = false;

 private:
  static Telemetry* Instance(std::string_view operation);
  void OnConfigUpdated(const std::optional<TelemetryConfig>& config);
  void SendLoadTime();

  std::shared_ptr<IPlatformSDKProxy> proxy_;
  std::shared_ptr<Metrics::ICollectorsRegistry> collectorsRegistry_;
  std::shared_ptr<IReportersRegistry> reportersRegistry_;
  std::shared_ptr<ITraceReporter> traceReporter_;
};

}  // namespace Corvane
