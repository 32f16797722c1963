// The telemetry collectors: each measures one thing about how the game runs, ticks from the kit's lifecycle helper,
// and hands its values to the metric reporter, but only for the metrics that the remote configuration switches on.
// Most stop by themselves after a fixed number of reports; their counters last for the process, so the limits hold
// however often the configuration switches them off and on. A frame that reports nothing only adds to their sums.
#pragma once

#include "prelude.h"

namespace Corvane {

class AppLifecycleHelper;

namespace Metrics {

enum class Metric {
  Undefined,
  FirstLoadTime,
  SubsequentLoadTime,
  FrameStability,
  FrameAverage,
  RuntimeMemory,
  ThermalState,
  BatteryConsumption,
  ResumeTime,
  DownloadFrequency,
  DownloadVolume,
  InstallStorageSize,
  InstallDownloadSize,
};
ENUM_NAMES(Metric, Undefined, FirstLoadTime, SubsequentLoadTime, FrameStability, FrameAverage, RuntimeMemory,
           ThermalState, BatteryConsumption, ResumeTime, DownloadFrequency, DownloadVolume, InstallStorageSize,
           InstallDownloadSize)

struct IMetricReporter {
  virtual ~IMetricReporter() = default;
  virtual void ReportEvent(Metric metric, const std::string& value) = 0;
  virtual void ReportEvent(Metric metric, float value) = 0;
  virtual void ReportTrace(Metric metric, int milliseconds) = 0;
};

enum class ReportStatus { Undefined, Pending, Sent };

struct CollectorsConfig {
  struct FPS {
    static constexpr int ReportsLimit = 6, DefaultFPSThreshold = 45;
    static constexpr float ReportIntervalInSeconds = 60, FrameSampleIntervalInSeconds = 0.1f;
  };
  struct RuntimeMemory {
    static constexpr int ReportsLimit = 6;
    static constexpr float ReportIntervalInSeconds = 60;
  };
  struct Battery {
    static constexpr int ReportsLimit = 6;
    static constexpr float ReportIntervalInSeconds = 300, UnknownBatteryLevel = -1;
  };
  struct ThermalState {
    static constexpr float CheckIntervalInSeconds = 10;
  };
  struct ResumeTime {
    static constexpr int ReportsLimit = 5;
  };
};

class MetricCollector : public Object {
 public:
  MetricCollector(AppLifecycleHelper& lifecycleHelper, std::shared_ptr<IMetricReporter> metricReporter);

  virtual std::set<Metric> CollectableMetrics() const = 0;
  // Without a list nothing is switched; an empty list switches the collector off.
  void Setup(const std::optional<std::vector<Metric>>& metrics);
  virtual void SetEnabled(bool enable) = 0;

  std::set<Metric> enabledMetrics;

 protected:
  void ReportEvent(Metric metric, const std::string& value) const;
  void ReportEvent(Metric metric, float value) const;
  void ReportTrace(Metric metric, int milliseconds) const;

  Handle<AppLifecycleHelper> lifecycleHelper;
  std::shared_ptr<IMetricReporter> metricReporter;
};

class LoadTimeCollector : public MetricCollector {
 public:
  LoadTimeCollector(AppLifecycleHelper& lifecycleHelper, std::shared_ptr<IMetricReporter> reporter, bool isFirstTime)
      : MetricCollector(lifecycleHelper, std::move(reporter)), isFirstTime(isFirstTime) {}

  std::set<Metric> CollectableMetrics() const override { return {Metric::FirstLoadTime, Metric::SubsequentLoadTime}; }
  void SetEnabled(bool enable) override;
  // At most one is sent for each process; one that comes before the metric is switched on waits for it.
  void ReportLoadTime(int milliseconds);

  const bool isFirstTime;
  ReportStatus reportStatus = ReportStatus::Undefined;
  bool isEnabled = false;
  int reportedMillisecondsSinceStartup = 0;

 private:
  void ReportMetrics();
};

class FPSCollector : public MetricCollector {
 public:
  using MetricCollector::MetricCollector;

  std::set<Metric> CollectableMetrics() const override { return {Metric::FrameStability, Metric::FrameAverage}; }
  // Unlike the others it does not look at its report count: switched on again, it reports six more times.
  void SetEnabled(bool enable) override;

  int lowFPSThreshold = 0, lowSamplesCounter = 0, framesInSample = 0, totalSamplesCounter = 0;
  float millisecsInSample = 0, sampleDuration = 0;  // Seconds, whatever the name says.
  int targetFPS = 0, reportsCounter = 0;
  float aggregatedFPS = 0, elapsedReportTime = 0;

 private:
  Routine FindTargetFrameRate();
  void Tick(float deltaTime);
  void ReportMetrics();
};

class RuntimeMemoryCollector : public MetricCollector {
 public:
  using MetricCollector::MetricCollector;

  std::set<Metric> CollectableMetrics() const override { return {Metric::RuntimeMemory}; }
  void SetEnabled(bool enable) override;
  bool AllReportsSent() const { return reportsCounter >= CollectorsConfig::RuntimeMemory::ReportsLimit; }

  int reportsCounter = 0;
  float elapsedReportTime = 0;

 private:
  void Tick(float deltaTime);
};

enum class ThermalState { Unknown = -1, Nominal, Fair, Serious, Critical };
ENUM_NAMES(ThermalState, Unknown, Nominal, Fair, Serious, Critical)

class ThermalStateCollector : public MetricCollector {
 public:
  using MetricCollector::MetricCollector;
  ~ThermalStateCollector() override;

  std::set<Metric> CollectableMetrics() const override { return {Metric::ThermalState}; }
  void SetEnabled(bool enable) override;
  // An Android thermal status: 0 to 5 map onto the states, the most severe ones onto Critical.
  void OnThermalStatusChanged(int status);

  ReportStatus reportStatus = ReportStatus::Undefined;
  bool isEnabled = false;
  float elapsedCheckTime = 0;
  ThermalState lastThermalState = ThermalState::Unknown;

 private:
  void Tick(float deltaTime);
};

class BatteryCollector : public MetricCollector {
 public:
  using MetricCollector::MetricCollector;

  std::set<Metric> CollectableMetrics() const override { return {Metric::BatteryConsumption}; }
  void SetEnabled(bool enable) override;
  bool AllReportsSent() const { return reportsCounter >= CollectorsConfig::Battery::ReportsLimit; }

  bool isEnabled = false;
  float lastLevel = 0;
  int reportsCounter = 0;
  float elapsedReportTime = 0;

 private:
  void Tick(float deltaTime);
  void ReportMetrics();
};

class ResumeTimeCollector : public MetricCollector {
 public:
  using MetricCollector::MetricCollector;
  ~ResumeTimeCollector() override;

  std::set<Metric> CollectableMetrics() const override { return {Metric::ResumeTime}; }
  void SetEnabled(bool enable) override;
  bool AllReportsSent() const { return reportsCounter >= CollectorsConfig::ResumeTime::ReportsLimit; }

  bool isEnabled = false;
  int reportsCounter = 0;

 private:
  Routine ReportAtEndOfFrame();
};

struct ICollectorsRegistry {
  virtual ~ICollectorsRegistry() = default;
  virtual void SetupCollectors(const std::optional<std::vector<Metric>>& metrics) = 0;
  virtual void ReportLoadTime(long milliseconds) = 0;
};

class CollectorsRegistry : public ICollectorsRegistry {
 public:
  CollectorsRegistry(AppLifecycleHelper& lifecycleHelper, std::shared_ptr<IMetricReporter> metricReporter,
                     bool firstStartup);

  void SetupCollectors(const std::optional<std::vector<Metric>>& metrics) override;
  void ReportLoadTime(long milliseconds) override;

  std::shared_ptr<LoadTimeCollector> loadTimeCollector;
  // Load time, frame rate, memory, thermal state, battery, resume time.
  std::vector<std::shared_ptr<MetricCollector>> collectors;
};

// The frame rate that the display can keep: the largest one up to the app's target that divides its refresh rate.
struct TargetFrameRateHelper {
  static constexpr int DefaultMobileTargetFrameRate = 30;

  static int GetActualTargetFrameRate();
  static int GetActualTargetFrameRate(int appTargetFrameRate, int refreshRate);
  static int GetNearestDivisibleFrameRate(int targetFrameRate, int refreshRate);
};

}  // namespace Metrics
}  // namespace Corvane
