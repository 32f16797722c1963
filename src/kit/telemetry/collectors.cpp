/*
 * Turns frame times and memory, battery, thermal and resume readings into metric reports. A metric
 * list goes through Setup, which keeps a collector's own metrics in enabledMetrics and then calls
 * SetEnabled to hook or unhook its callbacks. Those callbacks gather time or samples and end in
 * the base class's ReportEvent and ReportTrace, which drop a metric missing from enabledMetrics.
 * The registry shares one reporter among its collectors and passes load times straight to the load
 * time collector. The helper at the end picks the frame rate that the FPS samples are judged by.
 */
#include "kit/telemetry/collectors.h"

#include "engine/core/wait.h"
#include "kit/core/lifecycle.h"
#include "kit/core/sdk.h"
#include "platform/device.h"
#include "platform/performance.h"
#include "platform/system.h"

namespace Corvane::Metrics {
namespace {

using Platform = Engine::Platform::Performance;

// Whether a clock has come round, taking one interval off it.
bool Elapsed(float& clock, float interval) {
  if (clock < interval) return false;
  // Subtracting keeps the overshoot, so the schedule does not drift: with an interval of 10, a
  // clock at 10.3 goes on from 0.3.
  clock -= interval;
  return true;
}

}  // namespace

MetricCollector::MetricCollector(AppLifecycleHelper& lifecycleHelper, std::shared_ptr<IMetricReporter> metricReporter)
    : lifecycleHelper(&lifecycleHelper), metricReporter(std::move(metricReporter)) {}

void MetricCollector::Setup(const std::optional<std::vector<Metric>>& metrics) {
  enabledMetrics.clear();
  // The filter is already empty here, so a collector that was running keeps ticking but its
  // reports are dropped.
  if (!metrics) return;
  const auto collectable = CollectableMetrics();
  for (const Metric metric : *metrics)
    if (collectable.contains(metric)) enabledMetrics.insert(metric);
  // Comes after the set is filled, because a waiting load time is sent from inside SetEnabled and
  // must find its metric there. It runs on each setup with a list, changed or not, so overrides
  // have to accept a repeated value.
  SetEnabled(!enabledMetrics.empty());
}

void MetricCollector::ReportEvent(Metric metric, const std::string& value) const {
  if (enabledMetrics.contains(metric)) metricReporter->ReportEvent(metric, value);
}

void MetricCollector::ReportEvent(Metric metric, float value) const {
  if (enabledMetrics.contains(metric)) metricReporter->ReportEvent(metric, value);
}

void MetricCollector::ReportTrace(Metric metric, int milliseconds) const {
  if (enabledMetrics.contains(metric)) metricReporter->ReportTrace(metric, milliseconds);
}

void LoadTimeCollector::SetEnabled(bool enable) {
  isEnabled = enable;
  if (enable && reportStatus == ReportStatus::Pending) ReportMetrics();
}

void LoadTimeCollector::ReportLoadTime(int milliseconds) {
  if (reportStatus == ReportStatus::Sent) return;
  // Only the first time is kept: if 4200 is still Pending when a call brings 9000, 4200 is what
  // gets sent.
  if (reportStatus == ReportStatus::Undefined) {
    reportedMillisecondsSinceStartup = milliseconds;
    reportStatus = ReportStatus::Pending;
  }
  if (isEnabled) ReportMetrics();
}

void LoadTimeCollector::ReportMetrics() {
  const Metric metric = isFirstTime ? Metric::FirstLoadTime : Metric::SubsequentLoadTime;
  ReportTrace(metric, reportedMillisecondsSinceStartup);
  ReportEvent(metric, static_cast<float>(reportedMillisecondsSinceStartup));
  reportStatus = ReportStatus::Sent;
}

void FPSCollector::SetEnabled(bool enable) {
  // Everything is torn down first, so enabling twice neither ticks twice nor leaves two searches
  // for the target running. Sums, counters and targetFPS survive the switch.
  lifecycleHelper->OnUpdate.Unsubscribe(*this);
  StopRoutines();
  if (!enable) return;
  FindTargetFrameRate();
  lifecycleHelper->OnUpdate.Subscribe(*this, &FPSCollector::Tick);
}

// Waits for the app to set a target, at most 15 times 0.2 s, or about 3 s; after that a target
// still at -1 falls back to the helper's default. Until the first search ends targetFPS is 0 and
// Tick takes no samples, though its report clock already runs.
Routine FPSCollector::FindTargetFrameRate() {
  for (int tries = 0; Engine::Platform::Display::Get().targetFrameRate == -1 && tries < 15; ++tries)
    co_await RealSeconds(0.2);
  targetFPS = TargetFrameRateHelper::GetActualTargetFrameRate();
  // A target of 60 gives a threshold of 45, a target of 30 gives 30, so a game capped low is not
  // counted as slow for reaching its cap.
  lowFPSThreshold = std::min(targetFPS, CollectorsConfig::FPS::DefaultFPSThreshold);
}

void FPSCollector::Tick(float deltaTime) {
  using Config = CollectorsConfig::FPS;
  if (targetFPS > 0) {
    ++framesInSample;
    millisecsInSample += deltaTime;
    if (millisecsInSample >= Config::FrameSampleIntervalInSeconds) {
      // Seven frames of 0.016 s make 0.112 s, the first total past 0.1, and a rate of 62.5. The
      // 0.012 s beyond the interval is carried into the next sample.
      const float rate = framesInSample / millisecsInSample;
      aggregatedFPS += rate;
      ++totalSamplesCounter;
      if (rate < lowFPSThreshold) ++lowSamplesCounter;
      framesInSample = 0;
      sampleDuration = millisecsInSample - Config::FrameSampleIntervalInSeconds;
      millisecsInSample = sampleDuration;
    }
  }
  elapsedReportTime += deltaTime;
  if (Elapsed(elapsedReportTime, Config::ReportIntervalInSeconds)) ReportMetrics();
}

void FPSCollector::ReportMetrics() {
  // Also keeps the divisions below from dividing by zero. A period without samples does not count
  // towards the limit.
  if (totalSamplesCounter == 0) {
    SDK::Logger().Warning("[CRVSDK][Telemetry] No frame data collected during the report period.");
    return;
  }
  // The share of slow samples in percent: 30 low ones out of 600 report 5.
  ReportEvent(Metric::FrameStability, lowSamplesCounter * 100.f / totalSamplesCounter);
  ReportEvent(Metric::FrameAverage, aggregatedFPS / totalSamplesCounter);
  aggregatedFPS = 0;
  lowSamplesCounter = totalSamplesCounter = 0;
  // reportsCounter is not reset by switching, so once it has reached the limit, a collector
  // switched on again stops after its next report.
  if (++reportsCounter >= CollectorsConfig::FPS::ReportsLimit) SetEnabled(false);
}

void RuntimeMemoryCollector::SetEnabled(bool enable) {
  lifecycleHelper->OnUpdate.Unsubscribe(*this);
  if (enable && !AllReportsSent()) lifecycleHelper->OnUpdate.Subscribe(*this, &RuntimeMemoryCollector::Tick);
}

void RuntimeMemoryCollector::Tick(float deltaTime) {
  elapsedReportTime += deltaTime;
  if (elapsedReportTime < CollectorsConfig::RuntimeMemory::ReportIntervalInSeconds) return;
  elapsedReportTime = 0;
  // The shift turns bytes into whole mebibytes, dropping the remainder.
  ReportEvent(Metric::RuntimeMemory, static_cast<float>(Engine::Platform::Device::ReadAppMemory() >> 20));
  if (++reportsCounter >= CollectorsConfig::RuntimeMemory::ReportsLimit) SetEnabled(false);
}

ThermalStateCollector::~ThermalStateCollector() {
  if (isEnabled) Platform::Get().SetThermalListening(false);
}

void ThermalStateCollector::SetEnabled(bool enable) {
  if (enable == isEnabled) return;
  isEnabled = enable;
  auto& platform = Platform::Get();
  if (enable) {
    // Both handlers are in place before listening starts below, so a status that arrives at once
    // is not missed.
    platform.OnThermalStatusChanged.Subscribe(*this, &ThermalStateCollector::OnThermalStatusChanged);
    lifecycleHelper->OnUpdate.Subscribe(*this, &ThermalStateCollector::Tick);
  } else {
    platform.OnThermalStatusChanged.Unsubscribe(*this);
    lifecycleHelper->OnUpdate.Unsubscribe(*this);
  }
  platform.SetThermalListening(enable);
}

void ThermalStateCollector::OnThermalStatusChanged(int status) {
  // Statuses 3, 4 and 5 all become Critical, so going from 3 to 5 is no change and reports
  // nothing. A status outside 0 to 5 is Unknown, which is also the starting state.
  const auto state =
      status >= 0 && status <= 5 ? static_cast<ThermalState>(std::min(status, 3)) : ThermalState::Unknown;
  if (state == lastThermalState) return;
  lastThermalState = state;
  reportStatus = ReportStatus::Pending;
}

void ThermalStateCollector::Tick(float deltaTime) {
  elapsedCheckTime += deltaTime;
  if (!Elapsed(elapsedCheckTime, CollectorsConfig::ThermalState::CheckIntervalInSeconds)) return;
  // Changes between two checks collapse into one report of the latest state, so a device that
  // flips often sends at most one event per check.
  if (reportStatus != ReportStatus::Pending) return;
  ReportEvent(Metric::ThermalState, fmt::format("{}", lastThermalState));
  reportStatus = ReportStatus::Sent;
}

void BatteryCollector::SetEnabled(bool enable) {
  if (enable == isEnabled) return;
  // Once the limit is reached isEnabled stays false, and a later enable just unsubscribes again.
  isEnabled = enable && !AllReportsSent();
  if (isEnabled) {
    // The baseline for the first report, so that drain from before the collector was switched on
    // is not counted.
    lastLevel = Platform::ReadBattery().level;
    lifecycleHelper->OnUpdate.Subscribe(*this, &BatteryCollector::Tick);
  } else {
    lifecycleHelper->OnUpdate.Unsubscribe(*this);
  }
}

void BatteryCollector::Tick(float deltaTime) {
  elapsedReportTime += deltaTime;
  if (elapsedReportTime < CollectorsConfig::Battery::ReportIntervalInSeconds) return;
  elapsedReportTime = 0;
  ReportMetrics();
  // A reading that ReportMetrics skips still counts towards the limit.
  if (++reportsCounter >= CollectorsConfig::Battery::ReportsLimit) SetEnabled(false);
}

void BatteryCollector::ReportMetrics() {
  const auto battery = Platform::ReadBattery();
  // Leaving early keeps lastLevel, so the next valid reading covers the skipped interval too. A
  // fall from 0.80 to 0.77 reports 0.03, a rise reports 0 and becomes the new baseline.
  if (battery.status == Engine::Platform::BatteryStatus::Unknown ||
      std::abs(battery.level - CollectorsConfig::Battery::UnknownBatteryLevel) < 1e-6f)
    return;
  // Charging uses nothing.
  ReportEvent(Metric::BatteryConsumption, std::max(0.f, lastLevel - battery.level));
  lastLevel = battery.level;
}

ResumeTimeCollector::~ResumeTimeCollector() {
  if (isEnabled) Platform::Get().SetResumeTimerEnabled(false);
}

void ResumeTimeCollector::SetEnabled(bool enable) {
  if (enable == isEnabled) return;
  isEnabled = enable && !AllReportsSent();
  if (isEnabled) {
    lifecycleHelper->OnApplicationPauseEvent.Subscribe(*this, [this](bool paused, float) {
      if (!paused) ReportAtEndOfFrame();
    });
  } else {
    lifecycleHelper->OnApplicationPauseEvent.Unsubscribe(*this);
  }
  // Passes isEnabled rather than enable, so the platform timer stays off once the reports are used
  // up.
  Platform::Get().SetResumeTimerEnabled(isEnabled);
}

Routine ResumeTimeCollector::ReportAtEndOfFrame() {
  co_await EndOfFrame();
  const int milliseconds = Platform::Get().MillisecondsSinceResume();
  ReportEvent(Metric::ResumeTime, static_cast<float>(milliseconds));
  // Without a measurement the time is -1, which makes no trace.
  if (milliseconds >= 0) ReportTrace(Metric::ResumeTime, milliseconds);
  if (++reportsCounter >= CollectorsConfig::ResumeTime::ReportsLimit) SetEnabled(false);
}

// loadTimeCollector is declared before collectors and so is built first; the list then holds the
// same object, which lets Setup reach it like the others.
CollectorsRegistry::CollectorsRegistry(AppLifecycleHelper& lifecycleHelper,
                                       std::shared_ptr<IMetricReporter> metricReporter, bool firstStartup)
    : loadTimeCollector(std::make_shared<LoadTimeCollector>(lifecycleHelper, metricReporter, firstStartup)),
      collectors{loadTimeCollector,
                 std::make_shared<FPSCollector>(lifecycleHelper, metricReporter),
                 std::make_shared<RuntimeMemoryCollector>(lifecycleHelper, metricReporter),
                 std::make_shared<ThermalStateCollector>(lifecycleHelper, metricReporter),
                 std::make_shared<BatteryCollector>(lifecycleHelper, metricReporter),
                 std::make_shared<ResumeTimeCollector>(lifecycleHelper, metricReporter)} {}

void CollectorsRegistry::SetupCollectors(const std::optional<std::vector<Metric>>& metrics) {
  for (const auto& collector : collectors) collector->Setup(metrics);
}

void CollectorsRegistry::ReportLoadTime(long milliseconds) {
  loadTimeCollector->ReportLoadTime(static_cast<int>(milliseconds));
}

int TargetFrameRateHelper::GetActualTargetFrameRate() {
  const auto& display = Engine::Platform::Display::Get();
  return GetActualTargetFrameRate(display.targetFrameRate, display.refreshRate);
}

int TargetFrameRateHelper::GetActualTargetFrameRate(int appTargetFrameRate, int refreshRate) {
  return GetNearestDivisibleFrameRate(appTargetFrameRate == -1 ? DefaultMobileTargetFrameRate : appTargetFrameRate,
                                      refreshRate < 1 ? DefaultMobileTargetFrameRate : refreshRate);
}

// Counts down from the target to the first divisor: target 60 on a 90 Hz display gives 45, target
// 30 on 144 Hz gives 24.
int TargetFrameRateHelper::GetNearestDivisibleFrameRate(int targetFrameRate, int refreshRate) {
  if (targetFrameRate <= 0) return DefaultMobileTargetFrameRate;
  // No rate above the refresh rate divides it.
  for (int rate = std::min(targetFrameRate, std::max(refreshRate, 1)); rate > 1; --rate)
    if (refreshRate % rate == 0) return rate;
  return 1;
}

}  // namespace Corvane::Metrics
