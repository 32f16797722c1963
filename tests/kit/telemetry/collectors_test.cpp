/*
 * Checks the telemetry collectors by running the app in simulated time and reading what reaches a
 * recording reporter. Registry builds a fresh set of collectors, Enable hands them the list of
 * wanted metrics, and frames, pauses or platform changes then lead to reports. Registry has to
 * come before Enable. Take empties the reporter, so each check covers the time since the one
 * before.
 */
#include "kit/telemetry/collectors.h"

#include "kit/core/lifecycle.h"
#include "kit/core/sdk.h"
#include "platform/device.h"
#include "platform/performance.h"
#include "platform/system.h"
#include "tests/support/app_test.h"

namespace Corvane::Metrics {
namespace {

using Engine::Platform::Battery;
using Engine::Platform::BatteryStatus;
using Engine::Platform::Performance;
using testing::ElementsAre;
using testing::IsEmpty;

// Writes each report as "Metric value", "Metric 'text'" or "Metric trace N".
struct RecordingReporter : IMetricReporter {
  void ReportEvent(Metric metric, const std::string& value) override {
    reports.push_back(fmt::format("{} '{}'", metric, value));
  }
  void ReportEvent(Metric metric, float value) override { reports.push_back(fmt::format("{} {}", metric, value)); }
  void ReportTrace(Metric metric, int milliseconds) override {
    reports.push_back(fmt::format("{} trace {}", metric, milliseconds));
  }
  std::vector<std::string> Take() { return std::exchange(reports, {}); }

  std::vector<std::string> reports;
};

// The number at the end of a report.
float ValueOf(const std::string& report) { return std::stof(report.substr(report.rfind(' ') + 1)); }

struct Collectors : Testing::AppTest {
  Collectors() {
    SDK::Init();
    RunFrames();
  }
  // Replaces the former registry, if there was one, and the state of its collectors with it. The
  // reporter stays the same and keeps what it has.
  CollectorsRegistry& Registry(bool firstStartup = false) {
    registry.emplace(SDK::LifecycleHelper(), reporter, firstStartup);
    return *registry;
  }
  // The list replaces the one before, so an empty one switches everything off. The optional must
  // already hold a registry.
  void Enable(std::vector<Metric> metrics) { registry->SetupCollectors(std::move(metrics)); }
  void Resume() {
    app->SetPaused(true);
    app->Sleep(5);
    app->SetPaused(false);
  }

  std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
  std::optional<CollectorsRegistry> registry;
};

TEST_F(Collectors, ALoadTimeWaitsForItsMetricAndGoesOnce) {
  // The 4200 ms come before the metrics are known and are held back until FirstLoadTime is
  // enabled.
  Registry(true).ReportLoadTime(4200);
  EXPECT_THAT(reporter->Take(), IsEmpty());
  Enable({Metric::FrameAverage});  // Not the load collector's.
  EXPECT_THAT(reporter->Take(), IsEmpty());
  Enable({Metric::FirstLoadTime});
  EXPECT_THAT(reporter->Take(), ElementsAre("FirstLoadTime trace 4200", "FirstLoadTime 4200"));
  // One load time goes out per registry: neither a second value nor switching the metric off and
  // on sends another.
  registry->ReportLoadTime(100);
  Enable({});
  Enable({Metric::FirstLoadTime});
  EXPECT_THAT(reporter->Take(), IsEmpty());

  // A start that is not the first uses the other metric. Here the metric is enabled beforehand, so
  // the value goes at once.
  Registry(false);
  Enable({Metric::SubsequentLoadTime});
  registry->ReportLoadTime(900);
  EXPECT_THAT(reporter->Take(), ElementsAre("SubsequentLoadTime trace 900", "SubsequentLoadTime 900"));
}

// Checks fall every 300 s and six are counted. At 300 and 600 s the level is still 0.75, so 0 was
// used; at 900 s it is charging, again 0; by 1200 s it fell from 1 to 0.5, which gives 0.5; at
// 1500 s it is unknown and nothing goes out; at 1800 s it is 0.5 as before, so 0. The drops to
// 0.25 and 0 come after the sixth check.
TEST_F(Collectors, OnlyTheBatteryMakesSixReportsOfWhatWasUsed) {
  auto& battery = Performance::Get().battery;
  battery = Battery{BatteryStatus::Discharging, 0.75f};
  Registry();
  Enable({Metric::BatteryConsumption});
  RunSeconds(290);
  EXPECT_THAT(reporter->Take(), IsEmpty());
  // The level for each five minutes, changed halfway through them.
  const std::vector<Battery> levels{
      {BatteryStatus::Discharging, 0.75f}, {BatteryStatus::Charging, 1},        {BatteryStatus::Discharging, 0.5f}, {},
      {BatteryStatus::Discharging, 0.5f},  {BatteryStatus::Discharging, 0.25f}, {BatteryStatus::Discharging, 0.f}};
  RunSeconds(10);
  for (const Battery& level : levels) {
    // The change lies 150 s from the checks on both sides, so a small shift in timing cannot move
    // it across one.
    RunSeconds(150);
    battery = level;
    RunSeconds(150);
  }
  // Charging uses nothing, and the unknown level is skipped but counted.
  EXPECT_THAT(reporter->Take(), ElementsAre("BatteryConsumption 0", "BatteryConsumption 0", "BatteryConsumption 0",
                                            "BatteryConsumption 0.5", "BatteryConsumption 0"));
}

TEST_F(Collectors, FramesAreSampledAgainstTheThresholdAndReportedEachMinute) {
  Registry();
  Enable({Metric::FrameStability, Metric::FrameAverage});
  // The extra half second carries the run past the minute mark, so the report is out when it is
  // read.
  RunSeconds(60.5);  // 60 frames a second, above the threshold of 45.
  auto reports = reporter->Take();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], "FrameStability 0");
  EXPECT_NEAR(ValueOf(reports[1]), 60, 0.5);

  // A quarter of the time in slow frames of 0.1 s: each of them is a sample of 10 frames a second.
  for (int second = 0; second < 60; ++second) {
    // One pass lasts 0.75 + 3 * 0.1 = 1.05 s, so sixty passes take 63 s and contain one more
    // minute report.
    RunSeconds(0.75);
    for (int frame = 0; frame < 3; ++frame) {
      app->RunFrame(0.1);
    }
  }
  reports = reporter->Take();
  ASSERT_EQ(reports.size(), 2u);
  // Three slow samples for each six or seven fast ones.
  EXPECT_NEAR(ValueOf(reports[0]), 3 * 100 / 9.5, 3);
  // (30 + 390) / 9.5 is about 44.2 frames a second, and the slow share checked above is about 31.6
  // percent. The tolerance covers the varying number of fast samples.
  EXPECT_NEAR(ValueOf(reports[1]), (3 * 10 + 6.5 * 60) / 9.5, 3);
}

TEST_F(Collectors, TheFrameCollectorStopsAfterSixReportsUntilSwitchedOnAgain) {
  Registry();
  Enable({Metric::FrameAverage});
  RunSeconds(8 * 60);
  EXPECT_EQ(reporter->Take().size(), 6u);  // FrameStability is not enabled, so only the average goes.
  // Switching off and on starts the count of six anew, unlike in the memory collector.
  Enable({});
  Enable({Metric::FrameAverage});
  RunSeconds(60.5);
  EXPECT_EQ(reporter->Take().size(), 1u);
}

TEST_F(Collectors, NoFramesRunInTheBackground) {
  Registry();
  Enable({Metric::FrameAverage, Metric::RuntimeMemory});
  RunSeconds(30);
  app->SetPaused(true);
  // The ten minutes asleep count neither toward the minute nor as one very slow frame: 30 s before
  // and 31 s after make a single report of about 60.
  app->Sleep(600);
  app->SetPaused(false);
  EXPECT_THAT(reporter->Take(), IsEmpty());
  RunSeconds(31);
  const auto reports = reporter->Take();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NEAR(ValueOf(reports[0]), 60, 0.5);
  EXPECT_THAT(reports[1], testing::MatchesRegex("RuntimeMemory [1-9][0-9]*"));  // Whole MiB of the resident size.
}

TEST_F(Collectors, TheMemoryCollectorReportsSixTimesForTheProcess) {
  Registry();
  Enable({Metric::RuntimeMemory});
  // Four reports go out in this run, which leaves two for the next although it lasts six minutes:
  // the count survives switching off and on.
  RunSeconds(4 * 60.5);
  Enable({});
  Enable({Metric::RuntimeMemory});
  RunSeconds(6 * 60.5);
  EXPECT_EQ(reporter->Take().size(), 6u);
}

TEST_F(Collectors, TheThermalStateReportsTheLatestChangeAtEachCheck) {
  Registry();
  Enable({Metric::ThermalState});
  auto& platform = Performance::Get();
  // Both changes fall before the first check at 10 s, so just the later one, 4, is reported.
  platform.ChangeThermalStatus(2);
  platform.ChangeThermalStatus(4);
  // The extra 0.1 s puts the later changes shortly after a check, so each waits for the next one.
  RunSeconds(10.1);
  platform.ChangeThermalStatus(4);  // No change.
  RunSeconds(10);
  platform.ChangeThermalStatus(6);  // Shutdown is no state of ours.
  RunSeconds(10);
  platform.ChangeThermalStatus(0);
  RunSeconds(10);
  EXPECT_THAT(reporter->Take(),
              ElementsAre("ThermalState 'Critical'", "ThermalState 'Unknown'", "ThermalState 'Nominal'"));
  Enable({});
  platform.ChangeThermalStatus(1);
  RunSeconds(20);
  EXPECT_THAT(reporter->Take(), IsEmpty());
}

TEST_F(Collectors, OldAndroidReportsNoHeat) {
  // Android offers its thermal status from API level 29 on, so at 28 the change below goes
  // unreported.
  Engine::Platform::Device::Get().apiLevel = 28;
  Registry();
  Enable({Metric::ThermalState});
  Performance::Get().ChangeThermalStatus(3);
  RunSeconds(20);
  EXPECT_THAT(reporter->Take(), IsEmpty());
}

TEST_F(Collectors, TheResumeTimeRunsToTheEndOfTheFirstFrameFiveTimes) {
  Registry();
  Enable({Metric::ResumeTime});
  for (int resume = 0; resume < 7; ++resume) {
    Resume();
    // This is the first frame after the return, and its 0.25 s are the 250 ms expected below.
    app->RunFrame(0.25);
    RunFrames();
  }
  const auto reports = reporter->Take();
  // Five of the seven resumes are measured, and each gives an event and then a trace.
  EXPECT_EQ(reports.size(), 10u);
  EXPECT_THAT(std::vector(reports.begin(), reports.begin() + 2), ElementsAre("ResumeTime 250", "ResumeTime trace 250"));
}

// A timer that never saw the return measures -1: the event says so, and no trace of a negative time is made.
TEST_F(Collectors, AResumeWithoutAMeasurementMakesNoTrace) {
  Registry();
  Enable({Metric::ResumeTime});
  Performance::Get().SetResumeTimerEnabled(false);
  Resume();
  RunFrames(2);
  EXPECT_THAT(reporter->Take(), ElementsAre("ResumeTime -1"));
}

// A target of 50 at 60 Hz gives 30, because no larger divisor of 60 fits under 50, and 7 gives 6.
// A target of zero or below, or a refresh rate of 0, falls back to 30.
TEST(TargetFrameRate, IsTheLargestUpToTheTargetThatDividesTheRefreshRate) {
  struct Case {
    int target, refresh, expected;
  };
  for (const auto [target, refresh, expected] :
       {Case{10000, 60, 60}, Case{10000, 90, 90}, Case{30, 90, 30}, Case{50, 60, 30}, Case{-1, 60, 30}, Case{0, 60, 30},
        Case{-5, 60, 30}, Case{60, 0, 30}, Case{7, 60, 6}})
    EXPECT_EQ(TargetFrameRateHelper::GetActualTargetFrameRate(target, refresh), expected) << target << " " << refresh;
}

TEST_F(Collectors, TheLowFrameThresholdIsAtMostFortyFive) {
  auto& display = Engine::Platform::Display::Get();
  // A target of 30 lies under the cap and is itself the threshold; the larger ones end at 45.
  for (const auto [target, refresh, threshold] : {std::tuple{10000, 60, 45}, {10000, 90, 45}, {30, 90, 30}}) {
    display.targetFrameRate = target;
    display.refreshRate = refresh;
    Registry();
    Enable({Metric::FrameStability});
    RunFrames();
    // The cast is unchecked and relies on the frame collector being the second in the registry, so
    // a change of that order has to be followed here.
    const auto& fps = static_cast<FPSCollector&>(*registry->collectors[1]);
    EXPECT_EQ(fps.lowFPSThreshold, threshold);
  }
}

}  // namespace
}  // namespace Corvane::Metrics
