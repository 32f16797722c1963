/*
 * Checks the performance page by working its items and watching what they reach: the frame rate
 * graph in the scene, the live-ops log flag, the display's target rate, the log and the console.
 * The fixture builds the graph first and gives the page the same config, service and crash page
 * that the tests hold, so effects can be read directly from those objects. Switches need Subscribe
 * before they act; the buttons and the FPS field are used without it.
 */
#include "tools/debug/performance_debug_category.h"

#include "platform/system.h"
#include "tests/support/app_test.h"
#include "tools/debug/frame_rate_graph.h"
#include "tools/debug/log_console.h"

namespace Kestrel::DebugMenu {
namespace {

// Only the log flag carries state here. The tasks are already completed when returned, so a caller
// never has to wait for a frame.
struct LiveOpsLogsSwitch final : ILiveOpsService {
  void SetAttribute(const std::string&, Json) override {}
  void Trigger(std::string, JsonObject) override {}
  bool DebugLogsEnabled() const override { return logs; }
  void SetDebugLogsEnabled(bool enabled) override { logs = enabled; }
  const std::vector<std::shared_ptr<Creative>>& Creatives() const override { return none; }
  Event<Corvane::LiveOps::LiveOps&, const std::string&>& AppLinkInvoked() override { return links; }
  Task<EventsAnswer> LoadEvents() override { return CompletedTask(EventsAnswer()); }
  Task<bool> InitializedTcs() const override { return CompletedTask(true); }

  bool logs = false;
  // Creatives and AppLinkInvoked return references, so the list and the event have to live as long
  // as the object.
  std::vector<std::shared_ptr<Creative>> none;
  Event<Corvane::LiveOps::LiveOps&, const std::string&> links;
};

struct PerformanceDebugCategoryTest : Testing::AppTest {
  PerformanceDebugCategoryTest() {
    LoadScene([](Node& root) { FrameRateGraph::Build(root); });
    // The graph is hidden until its switch is on, so a search of active nodes alone could miss it.
    graph = Scenes::Get().Find<FrameRateGraph>(Search::IncludeInactive);
  }

  DebugItem Entry(std::string_view title) {
    for (DebugItem& item : page->GetCategoryItems())
      if (item.Title == title) return item;
    throw std::logic_error("no entry");
  }
  bool GraphShown() const { return graph->GetNode().IsActive(); }

  std::shared_ptr<LightweightDebugConfig> config = std::make_shared<LightweightDebugConfig>();
  std::shared_ptr<LiveOpsLogsSwitch> liveOps = std::make_shared<LiveOpsLogsSwitch>();
  std::shared_ptr<CrashlyticsDebugCategory> crashReporting = std::make_shared<CrashlyticsDebugCategory>(config);
  // Members are initialised in the order of declaration, so the page has to stay below the three
  // objects passed to it.
  std::shared_ptr<PerformanceDebugCategory> page =
      std::make_shared<PerformanceDebugCategory>(config, liveOps, crashReporting);
  Handle<FrameRateGraph> graph;
};

TEST_F(PerformanceDebugCategoryTest, ItsSwitchesActOnlyWhileThePageIsSubscribed) {
  Entry("Show FPS Counter").ToggleSetter(true);
  EXPECT_FALSE(GraphShown()) << "a stored value waits for a change made on the open page";
  page->Subscribe();
  // The FPS switch is not touched again: its value, stored before Subscribe, must have shown the
  // graph by the time this other switch has changed.
  Entry("Show Live Ops Logs").ToggleSetter(true);
  EXPECT_TRUE(GraphShown());
  EXPECT_TRUE(liveOps->logs);
  EXPECT_FALSE(graph->metricsText->GetNode().IsActiveSelf());
  Entry("Show Advanced Metrics").ToggleSetter(true);
  EXPECT_TRUE(graph->metricsText->GetNode().IsActiveSelf());
  Entry("Show FPS Counter").ToggleSetter(false);
  EXPECT_FALSE(GraphShown());
  page->Unsubscribe();
  Entry("Show FPS Counter").ToggleSetter(true);
  EXPECT_FALSE(GraphShown());
}

TEST_F(PerformanceDebugCategoryTest, TheGraphMeasuresTheLatestFramesWhileShown) {
  page->Subscribe();
  Entry("Show FPS Counter").ToggleSetter(true);
  // Five frames more than the graph has bars, so the oldest five must have dropped out for the
  // count to equal kBars.
  RunFrames(FrameRateGraph::kBars + 5);
  EXPECT_EQ(graph->FrameSeconds().size(), std::size_t{FrameRateGraph::kBars});
  EXPECT_EQ(graph->rateText->text, "FPS 60");
}

TEST_F(PerformanceDebugCategoryTest, SetFpsShowsTheTargetAndTakesWhatIsTypedOrZero) {
  Platform::Display::Get().targetFrameRate = 45;
  const DebugItem fps = Entry("Set FPS");
  EXPECT_EQ(fps.TextValue, "45");
  fps.OnTextValueChanged("30");
  EXPECT_EQ(Platform::Display::Get().targetFrameRate, 30);
  // Text that is not a number sets 0 instead of leaving the 30 typed before.
  fps.OnTextValueChanged("fast");
  EXPECT_EQ(Platform::Display::Get().targetFrameRate, 0);
}

TEST_F(PerformanceDebugCategoryTest, WithoutAChatServiceTheSendButtonsOnlyWarn) {
  Entry("Send Remote Config").ActionValue();
  Entry("Send Storage Folder").ActionValue();
  EXPECT_TRUE(Logged("Try SendRemoteConfig"));
  EXPECT_TRUE(Logged("Try SendStorage"));
  EXPECT_EQ(
      std::ranges::count_if(
          log, [](const std::string& line) { return line.find("Log Service is not available") != std::string::npos; }),
      2);
}

TEST_F(PerformanceDebugCategoryTest, TheCrashReportingPageOpensThroughTheOpenAction) {
  Entry("Crashlytics").ActionValue();  // Nothing happens without an action.
  std::vector<std::shared_ptr<IDebugCategory>> opened;
  page->SetOpenNewScreenAction([&](std::shared_ptr<IDebugCategory> category) { opened.push_back(category); });
  Entry("Crashlytics").ActionValue();
  ASSERT_THAT(opened, testing::SizeIs(1));
  // Compares pointers: the page must hand over the very object it was constructed with, not a new
  // one.
  EXPECT_EQ(opened[0], crashReporting);
  EXPECT_EQ(crashReporting->GetCategoryInfo().ScreenName, "Crashlytics");
}

TEST_F(PerformanceDebugCategoryTest, TheConsoleButtonOpensTheConsoleThatKeepsTheLatestLines) {
  Entry("Open Log Console").ActionValue();
  EXPECT_TRUE(Logged("No log console"));
  LogConsole& console = Instantiate<LogConsole>(Root(), &LogConsole::BuildTemplate);
  int opened = 0;
  console.OnConsoleOpened.Subscribe(console, [&] { ++opened; });
  for (int i = 0; i < 50; ++i) Log::Info("line {}", i);
  Entry("Open Log Console").ActionValue();
  RunFrames();
  EXPECT_TRUE(console.IsOpen());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(console.Lines().size(), LogConsole::kKeptLines);
  EXPECT_THAT(console.text->text, testing::EndsWith("I line 49"));
  EXPECT_THAT(console.text->text, testing::Not(testing::HasSubstr("line 9\n")));
}

}  // namespace
}  // namespace Kestrel::DebugMenu
