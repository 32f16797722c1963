/*
 * Covers telemetry from its configuration to the events and traces that leave it. Configs come in
 * through FakeSdk, as the stored record or by raising its update event, and the outcome is read
 * from Collectors and Traces, which note what they are told. Metric names, the low-end rule and
 * the reporters are also checked on their own. The static calls share one instance, so Initialize
 * must succeed before the others have an effect.
 */
#include "kit/telemetry/telemetry.h"

#include "kit/analytics/pipeline/analytics_pipeline.h"
#include "kit/analytics/pipeline/platform_analytics_proxy.h"
#include "kit/core/lifecycle.h"
#include "kit/core/sdk.h"
#include "tests/support/app_test.h"

namespace Corvane {
namespace {

using Metrics::Metric;
using testing::ElementsAre;

// A pipeline that starts without sinks. The test adds the nested Sink, which copies the events it
// is sent so that their payloads can be read later.
struct RecordingAnalytics : AnalyticsPipeline {
  struct Sink : IAnalyticsSink {
    void Initialize() override {}
    void SendEvent(const AnalyticsEvent& event) override {
      events.push_back(event);
      events.back().Sinks.clear();  // Which hold this sink.
    }
    std::vector<AnalyticsEvent> events;
  };
  RecordingAnalytics() : AnalyticsPipeline(std::make_shared<PlatformAnalyticsProxy>(), {}) {}
};

// Notes starts and stops in call order and ignores attributes and metrics. The flag shows which
// way telemetry was last switched.
struct Traces : ITraceReporter {
  void SetEnabled(bool enabled) override { this->enabled = enabled; }
  void StartTrace(const std::string& name) override { calls.push_back("start " + name); }
  void StopTrace(const std::string& name) override { calls.push_back("stop " + name); }
  void SetAttribute(const std::string&, const std::string&, const std::string&) override {}
  void SetMetric(const std::string&, const std::string&, std::int64_t) override {}
  bool enabled = false;
  std::vector<std::string> calls;
};

// Keeps the lists it is given. They are dereferenced unchecked, so a caller must pass one, and an
// empty list means that everything is off.
struct Collectors : Metrics::ICollectorsRegistry {
  void SetupCollectors(const std::optional<std::vector<Metric>>& metrics) override { setups.push_back(*metrics); }
  void ReportLoadTime(long milliseconds) override { loadTimes.push_back(milliseconds); }
  std::vector<std::vector<Metric>> setups;
  std::vector<long> loadTimes;
};

// Lets a test choose whether the platform SDK counts as ready and which config it returns. Raising
// the event delivers a config without changing the stored one. The lifecycle helper is the SDK's
// own, while the analytics proxy is null.
struct FakeSdk : IPlatformSDKProxy {
  bool Initialized() const override { return initialized; }
  bool FirstStartup() const override { return true; }
  std::optional<TelemetryConfig> GetTelemetryConfig() const override { return config; }
  AppLifecycleHelper& LifecycleHelper() override { return SDK::LifecycleHelper(); }
  std::shared_ptr<IAnalyticsProxy> AnalyticsProxy() override { return nullptr; }
  Event<std::optional<TelemetryConfig>>& TelemetryConfigUpdated() override { return updated; }

  bool initialized = true;
  std::optional<TelemetryConfig> config;
  Event<std::optional<TelemetryConfig>> updated;
};

struct TelemetryTest : Testing::AppTest {
  // At a stricter level, messages that the tests look for could be filtered out of the log.
  TelemetryTest() { Logging::LoggerFactory::Default().Settings.SetLevel(Logging::LogLevel::Verbose); }
  // Low-end devices are allowed and the rate defaults to 1, so the tests vary just the names and
  // the rate.
  static TelemetryConfig Config(std::vector<std::string> metrics, float rate = 1) {
    return {.Enabled = true, .LowEndDevicesEnabled = true, .ActivationRate = rate, .EnabledMetrics = metrics};
  }
};

// Config names can differ from the enumerators: "FrameStabilityAverage" means FrameAverage. An
// unknown name is dropped while its neighbour stays, and "battery" fails on its case alone. A
// missing list counts as empty and gives no warning.
TEST_F(TelemetryTest, MetricNamesMatchExactlyAndUnknownOnesAreDroppedWithAWarning) {
  const struct {
    std::optional<std::vector<std::string>> names;
    std::vector<Metric> metrics;
    bool warns;
  } cases[] = {
      {std::nullopt, {}, false},
      {std::vector<std::string>{"Battery", "FrameStabilityAverage", "ResumeTime"},
       {Metric::BatteryConsumption, Metric::FrameAverage, Metric::ResumeTime},
       false},
      {std::vector<std::string>{"Battery", "FPS"}, {Metric::BatteryConsumption}, true},
      {std::vector<std::string>{"battery"}, {}, true},
  };
  for (const auto& test : cases) {
    // Otherwise the warning of an earlier case could answer for a later one.
    log.clear();
    EXPECT_EQ(MetricAliases::ParseToMetrics(test.names), test.metrics);
    EXPECT_EQ(Logged("Mismatch detected"), test.warns);
  }
}

// API 30 is enough by itself, even with 8192 MB and 8 cores. On API 33, 1536 MB is one weak point
// and is tolerated with 4 cores, but 2 cores add a second and make the device low-end. A 720 by
// 1200 screen with 2 cores also makes two.
TEST_F(TelemetryTest, LowEndDevicesByTheirSystemOrTwoWeakPoints) {
  const struct {
    const char* system;
    int width, height, memoryMb, cores;
    bool lowEnd;
  } cases[] = {
      {"Android OS 11 / API-30", 1080, 2400, 8192, 8, true},  {"Android OS 13 / API-33", 1080, 2400, 1536, 2, true},
      {"Android OS 13 / API-33", 1080, 2400, 1536, 4, false}, {"Android OS 13 / API-33", 720, 1200, 4096, 2, true},
      {"Android OS 13 / API-33", 719, 1280, 4096, 8, false},  {"Windows", 640, 480, 512, 1, true},
  };
  for (const auto& test : cases)
    EXPECT_EQ(LowEndDeviceHelper::IsThisALowEndDevice(test.system, test.width, test.height, test.memoryMb, test.cores),
              test.lowEnd)
        << test.system << " " << test.memoryMb << " " << test.cores;
  EXPECT_TRUE(LowEndDeviceHelper::IsIOSVersionUnsupported("16.4"));
  EXPECT_FALSE(LowEndDeviceHelper::IsIOSVersionUnsupported("17.0"));
  // A bare "16" does not count as unsupported, unlike "16.4".
  EXPECT_FALSE(LowEndDeviceHelper::IsIOSVersionUnsupported("16"));
}

TEST_F(TelemetryTest, TheDrawOfAProcessDecidesOnceWhetherItReports) {
  const auto sdk = std::make_shared<FakeSdk>();
  sdk->config = Config({"Battery"}, 0.25f);
  const auto collectors = std::make_shared<Collectors>();
  const auto traces = std::make_shared<Traces>();
  Telemetry::Initialize(sdk, collectors, std::make_shared<ReportersRegistry>(nullptr, traces));
  // An instance exists even when the draw goes against reporting.
  ASSERT_TRUE(Telemetry::IsInitialized());
  // The draw is random, so no fixed result can be expected. The first outcome is noted and the
  // same one demanded later.
  const bool reports = traces->enabled;
  for (const float rate : {0.25f, 0.2f, 0.3f}) sdk->updated.Raise(Config({"Battery"}, rate));
  // The rates before this may switch reporting either way, so the comparison needs the first rate
  // back. With a new draw for each update the answer could differ here.
  sdk->updated.Raise(Config({"Battery"}, 0.25f));
  EXPECT_EQ(traces->enabled, reports);
  EXPECT_EQ(collectors->setups.back(), reports ? std::vector{Metric::BatteryConsumption} : std::vector<Metric>());
  sdk->updated.Raise(std::nullopt);  // No record switches everything off.
  EXPECT_FALSE(traces->enabled);
  EXPECT_TRUE(collectors->setups.back().empty());

  // About one run in four reports: each run makes one instance.
  int reporting = 0;
  // Each pass makes an instance without Initialize, and so a draw of its own. At a rate of 0.25
  // about 100 of 400 report, with a standard deviation of about 8.7, so chance hardly ever reaches
  // the bounds of 60 and 140.
  for (int run = 0; run < 400; ++run)
    reporting += std::make_shared<Telemetry>(sdk, std::make_shared<Collectors>(),
                                             std::make_shared<ReportersRegistry>(nullptr, std::make_shared<Traces>()))
                     ->ShouldEnableTelemetry(Config({"Battery"}, 0.25f));
  EXPECT_GT(reporting, 60);
  EXPECT_LT(reporting, 140);
}

TEST_F(TelemetryTest, OnlyTheFirstStartUpMakesAnInstanceAndNothingRunsBefore) {
  Telemetry::StartTrace("early");
  EXPECT_TRUE(Logged("Cannot invoke Telemetry.StartTrace before Telemetry is initialized."));
  const auto sdk = std::make_shared<FakeSdk>();
  // A platform SDK that is not ready stops the start-up without using up the single instance, so a
  // later Initialize can still succeed.
  sdk->initialized = false;
  Telemetry::Initialize(sdk, std::make_shared<Collectors>(), std::make_shared<ReportersRegistry>(nullptr));
  EXPECT_FALSE(Telemetry::IsInitialized());
  EXPECT_TRUE(Logged("Platform SDK not initialized."));

  sdk->initialized = true;
  const auto first = std::make_shared<Collectors>(), second = std::make_shared<Collectors>();
  Telemetry::Initialize(sdk, first, std::make_shared<ReportersRegistry>(nullptr));
  Telemetry::Initialize(sdk, second, std::make_shared<ReportersRegistry>(nullptr));
  EXPECT_TRUE(Logged("Telemetry is already initialized."));
  // The call goes to the one instance, which kept the first collectors; the second set hears
  // nothing.
  Telemetry::NotifyGameIsPlayable();
  EXPECT_EQ(first->loadTimes.size(), 1u);
  EXPECT_TRUE(second->loadTimes.empty());
}

TEST_F(TelemetryTest, ALoadTimeBecomesItsEventAndATraceAsLongAsIt) {
  const auto pipeline = std::make_shared<RecordingAnalytics>();
  const auto sink = std::make_shared<RecordingAnalytics::Sink>();
  const Categories global{"Global"};
  pipeline->AddSinks({sink}, &global);
  pipeline->Init();
  RunFrames(2);  // The counts file is read.
  const auto traces = std::make_shared<Traces>();
  ReportersRegistry reporters(pipeline, traces);
  reporters.ReportEvent(Metric::FirstLoadTime, 4200.f);  // Off: nothing.
  reporters.SetEnabled(true);
  reporters.ReportEvent(Metric::FirstLoadTime, 4200.f);
  reporters.ReportEvent(Metric::ThermalState, std::string("Fair"));
  reporters.ReportEvent(Metric::DownloadVolume, 1.f);  // No operation of its own.
  reporters.ReportTrace(Metric::FirstLoadTime, 4200);
  reporters.ReportTrace(Metric::FrameAverage, 10);
  EXPECT_TRUE(Logged("ReportEvent Unknown Metric: FrameAverage"));
  // Four ReportEvent calls leave two events: the first came while reporting was off, and
  // DownloadVolume makes none.
  ASSERT_EQ(sink->events.size(), 2u);
  EXPECT_EQ(sink->events[0].Name, "Telemetry_First_Load_Time");
  // The overload decides the field: numbers travel as value_float and text as value_string.
  EXPECT_EQ((*sink->events[0].Payload)["value_float"], 4200);
  EXPECT_EQ((*sink->events[1].Payload)["value_string"], "Fair");
  // The trace ends 4.2 s after its start, to match the 4200 ms: at 4.1 s it still runs, and at 4.3
  // s it has stopped.
  RunSeconds(4.1);
  EXPECT_THAT(traces->calls, ElementsAre("start [CRV] First Load Time"));
  RunSeconds(0.2);
  EXPECT_THAT(traces->calls, ElementsAre("start [CRV] First Load Time", "stop [CRV] First Load Time"));
}

}  // namespace
}  // namespace Corvane
