#include "kit/analytics/pipeline/analytics_pipeline.h"

#include "engine/io/data_directory.h"
#include "kit/analytics/binary_io.h"
#include "kit/analytics/pipeline/decorators.h"
#include "kit/analytics/pipeline/platform_analytics_proxy.h"
#include "kit/core/lifecycle.h"
#include "kit/core/sdk.h"
#include "tests/support/app_test.h"
#include "tests/support/full_disk.h"

#include <thread>

namespace Corvane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The kit's proxy, with the device's memory and the server's milestones in the test's hands.
struct TestProxy : PlatformAnalyticsProxy {
  struct Config : PlatformAnalyticsConfigData {
    std::optional<OrderedMap<std::string, std::vector<int>>> AnalyticsMilestones() const override { return milestones; }
    std::optional<OrderedMap<std::string, std::vector<int>>> milestones;
  };
  MemoryInfo GetMemoryInfo() override { return memory; }
  IAnalyticsConfigData& GetConfigData() override { return config; }

  MemoryInfo memory{.TotalMemory = std::int64_t(3) << 30, .AvailableMemory = 1536 << 20};
  Config config;
};

// Records what reaches it, with the event's data and payload as the sink saw them.
struct RecordingSink : IAnalyticsSink {
  void Initialize() override { ++initialized; }
  void SendEvent(const AnalyticsEvent& event) override {
    if (failing) throw std::runtime_error("The sink fails");
    names.push_back(event.Name);
    events.push_back(event);
    events.back().Sinks.clear();  // Which hold this sink.
    if (then) then(event);
  }
  int initialized = 0;
  std::function<void(const AnalyticsEvent&)> then;
  bool failing = false;
  std::vector<std::string> names;
  std::vector<AnalyticsEvent> events;
};
struct OtherSink : RecordingSink {};

// Appends its tag to the payload's "trace", so the order of the steps shows.
struct Tracing : IAnalyticsPreprocessor, IAnalyticsDecorator, IAnalyticsPostprocessor {
  explicit Tracing(std::string tag) : tag(std::move(tag)) {}
  void Mark(AnalyticsEvent& event) {
    if (!event.Payload) event.Payload.emplace();
    (*event.Payload)["trace"] = (*event.Payload)["trace"].Or<std::string>("") + tag;
  }
  void ProcessEvent(AnalyticsEvent& event) override { Mark(event); }
  void DecorateEvent(AnalyticsEvent& event) override { Mark(event); }
  void ProcessEvent(AnalyticsEvent& event, IAnalytics&) override { Mark(event); }
  std::string tag;
};

struct Pipeline : Testing::AppTest {
  Pipeline() {
    Files::CreateFolder(DataDirectory::Persistent());
    Logging::LoggerFactory::Default().Settings.SetLevel(Logging::LogLevel::Verbose);
    SDK::Stats().PrevAppVersion = SDK::Stats().AppVersion();  // Not an update, so new names are counted.
  }

  // Started, and by default once the counts file is read.
  std::shared_ptr<IAnalytics> Build(std::function<void(AnalyticsBuilder&)> add, bool countsRead = true) {
    AnalyticsBuilder builder(proxy);
    add(builder);
    auto pipeline = builder.Build();
    pipeline->Init();
    if (countsRead) Load(dynamic_cast<AnalyticsPipeline&>(*pipeline).EventCounter());
    return pipeline;
  }
  std::shared_ptr<IAnalytics> WithSink(std::vector<std::string> categories = {"Global"}) {
    return Build([&](AnalyticsBuilder& builder) { builder.WithSinks({sink}, &categories); });
  }
  // Runs frames until the counter has read its file, or given up on it.
  void Load(const EventCounter& counter) {
    for (int i = 0; i < 10 && counter.loadState == EventCounter::LoadState::NotLoaded; ++i) RunFrames(1);
  }

  std::shared_ptr<TestProxy> proxy = std::make_shared<TestProxy>();
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
};

TEST_F(Pipeline, RunsPreprocessorsDecoratorsSinksAndPostprocessorsCategoryByCategory) {
  const Categories both{"Global", "Ads"};
  const auto pipeline = Build([&](AnalyticsBuilder& builder) {
    const Categories ads{"Ads"};
    builder.WithGlobalPreprocessors({std::make_shared<Tracing>("p1")})
        .WithPreprocessors({std::make_shared<Tracing>("p2")}, &ads)
        .WithDecorators({std::make_shared<Tracing>("d")}, &both)
        .WithGlobalPostprocessors({std::make_shared<Tracing>("q")})
        .WithGlobalSinks({sink});
  });
  pipeline->SendEvent({.Name = "Ad_Shown", .Categories = {"Ads", "Global"}, .Payload = JsonObject()});
  ASSERT_THAT(sink->names, ElementsAre("Ad_Shown"));
  // Preprocessors of "Ads", then of "Global"; the decorator once for each category it is listed under.
  EXPECT_EQ((*sink->events[0].Payload)["trace"], "p2p1dd");
  // A category that no sink is listed under reaches none.
  pipeline->SendEvent({.Name = "Elsewhere", .Categories = {"MemoryInfo"}});
  EXPECT_THAT(sink->names, ElementsAre("Ad_Shown"));
}

TEST_F(Pipeline, RefusesEventsBeforeInitAndMembersAfterItAndInitialisesEachSinkOnce) {
  expectedFaults = 1;  // The early event, logged.
  AnalyticsBuilder builder(proxy);
  const Categories twice{"Global", "Ads"};
  builder.WithSinks({sink}, &twice).WithGlobalSinks({std::make_shared<RecordingSink>()});  // Same class: dropped.
  const auto pipeline = builder.Build();
  pipeline->SendEvent({.Name = "Too_Soon", .Categories = {"Global"}});
  pipeline->Init();
  pipeline->Init();
  RunFrames(2);  // The counts file is read.
  EXPECT_EQ(sink->initialized, 1);
  EXPECT_THROW(pipeline->AddSinks({std::make_shared<OtherSink>()}, &twice), AlreadyInitializedException);
  pipeline->SendEvent({.Name = "Later", .Categories = {"Global", "Ads"}});
  EXPECT_THAT(sink->names, ElementsAre("Later", "Later"));  // Once for each of its categories.
}

TEST_F(Pipeline, AFailingSinkSparesTheOthersAndAFailingDecoratorDropsTheEvent) {
  expectedFaults = 2;  // The sink's failure and the decorator's, each logged.
  const auto other = std::make_shared<OtherSink>();
  sink->failing = true;
  const auto pipeline = Build([&](AnalyticsBuilder& builder) {
    builder.WithGlobalSinks({sink, other}).WithGlobalDecorators({std::make_shared<AnalyticsTrackerDecorator>(proxy)});
  });
  pipeline->SendEvent({.Name = "Goes", .Categories = {"Global"}});
  pipeline->SendEvent({.Name = "Stamped_Already", .Categories = {"Global"}, .Data = {{"created_at", "then"}}});
  EXPECT_THAT(other->names, ElementsAre("Goes"));
  const JsonObject& data = other->events[0].Data;
  std::vector<std::string> keys;
  for (const auto& [key, value] : data) keys.push_back(key);
  EXPECT_THAT(keys, ElementsAre("app_version", "created_at", "offline", "session_number"));
}

// Each case sends `count` events of one name on a fresh counter and lists what reached the sink.
TEST_F(Pipeline, MilestonesRenameCopiesOfTheEventAtTheirCounts) {
  const auto pipeline = WithSink();
  const auto Send = [&](const std::string& name, int times) {
    for (int i = 0; i < times; ++i) pipeline->SendEvent({.Name = name, .Categories = {"Global"}});
  };
  Send("Ad_Impression", 160);
  std::vector<std::string> expected;
  for (const int count : {5, 10, 15, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150})
    expected.push_back(fmt::format("Ad_Impression{}", count));
  EXPECT_EQ(sink->names, expected);  // Never under its own name, and nothing after the 150th.

  sink->names.clear();
  Send("Ad_Impression_Interstitial", 5);
  EXPECT_THAT(sink->names,
              ElementsAre("Ad_Impression_Interstitial", "Ad_Impression_Interstitial", "Ad_Impression_Interstitial",
                          "Ad_Impression_Interstitial", "Ad_Impression_Interstitial", "Ad_Impression_Interstitial5"));

  // The ads module seeds the counts from its own statistics.
  sink->names.clear();
  pipeline->EventCounter().SetEventCount("Ad_Impression_Rewarded", 9);
  Send("Ad_Impression_Rewarded", 1);
  EXPECT_THAT(sink->names, ElementsAre("Ad_Impression_Rewarded", "Ad_Impression_Rewarded10"));
}

TEST_F(Pipeline, TheServersListReplacesTheBuiltInOneOfItsNameOnly) {
  proxy->config.milestones = OrderedMap<std::string, std::vector<int>>{{"Ad_Check", {2}}, {"Ad_Impression", {1}}};
  const auto pipeline = WithSink();
  for (const char* name : {"Ad_Check", "Ad_Check", "Ad_Impression"})
    pipeline->SendEvent({.Name = name, .Categories = {"Global"}});
  for (int i = 0; i < 5; ++i) pipeline->SendEvent({.Name = "Ad_Impression_Rewarded", .Categories = {"Global"}});
  EXPECT_THAT(sink->names, ElementsAre("Ad_Check", "Ad_Check", "Ad_Check_2", "Ad_Impression1", "Ad_Impression_Rewarded",
                                       "Ad_Impression_Rewarded", "Ad_Impression_Rewarded", "Ad_Impression_Rewarded",
                                       "Ad_Impression_Rewarded", "Ad_Impression_Rewarded5"));
}

TEST_F(Pipeline, CountsOutliveTheProcessAndADisabledCounterStartsNoNewName) {
  {
    EventCounter counter(true);
    counter.IncrementCount("Game_Over");
    counter.IncrementCount("Game_Over");
    counter.IncrementCount("Level_Up");
    RunFrames(2);
  }
  EventCounter again(false);  // The file's flag wins over the constructor's.
  Load(again);
  int count = 0;
  EXPECT_TRUE(again.TryGetEventCount("Game_Over", count));
  EXPECT_EQ(count, 2);
  again.IncrementCount("New_Name");
  EXPECT_TRUE(again.TryGetEventCount("New_Name", count));

  EventCounter::DeleteFile();
  EventCounter disabled(false);
  Load(disabled);
  disabled.IncrementCount("New_Name");
  EXPECT_FALSE(disabled.TryGetEventCount("New_Name", count));
  disabled.SetEventCount("Seeded", 4);
  disabled.IncrementCount("Seeded");
  EXPECT_TRUE(disabled.TryGetEventCount("Seeded", count));
  EXPECT_EQ(count, 5);
}

// A count given while a rewrite cannot land rewrites the file whole again, not at the offsets of a table not written.
TEST_F(Pipeline, CountsGivenOnAFullDiskLandWhereTheNextStartReadsThem) {
  {
    EventCounter counter(true);
    Load(counter);
    counter.IncrementCount("Game_Over");
    RunFrames(2);
    {
      const Testing::FullDisk full;
      counter.IncrementCount("Level_Up");
      RunFrames(2);
    }
    counter.IncrementCount("Game_Over");
    counter.IncrementCount("Level_Up");
    RunFrames(2);
    counter.IncrementCount("Game_Over");
    RunFrames(2);
  }
  EventCounter again(true);
  Load(again);
  EXPECT_EQ(again.loadState, EventCounter::LoadState::Loaded);
  int count = 0;
  EXPECT_TRUE(again.TryGetEventCount("Game_Over", count));
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(again.TryGetEventCount("Level_Up", count));
  EXPECT_EQ(count, 2);
}

// A kill may come between any two writes: the file is whole after each, and loads.
TEST_F(Pipeline, ADamagedCountsFileIsSetAsideAndCountingStartsAfresh) {
  const auto Bytes = [](std::int32_t names, std::int32_t count) {
    std::string bytes;
    AppendLittleEndian(bytes, std::uint8_t(1));
    AppendLittleEndian(bytes, std::uint8_t(1));
    AppendLittleEndian(bytes, names);
    AppendString(bytes, "Game_Over");
    AppendLittleEndian(bytes, count);
    return bytes;
  };
  const struct {
    const char* name;
    std::string bytes;
    bool loads;
  } cases[] = {
      {"whole", Bytes(1, 7), true},
      {"a name count of two billion", Bytes(2'000'000'000, 7), false},
      {"a negative name count", Bytes(-1, 7), false},
      {"cut inside the counts", Bytes(1, 7).substr(0, 17), false},
      {"cut, with counting switched off",
       [&] {
         auto bytes = Bytes(1, 7).substr(0, 17);
         bytes[1] = 0;
         return bytes;
       }(),
       false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    Files::Write(EventCounter::FilePath(), test.bytes);
    EventCounter counter(true);
    Load(counter);
    int count = 0;
    EXPECT_EQ(counter.TryGetEventCount("Game_Over", count), test.loads);
    EXPECT_EQ(Files::Exists(EventCounter::FilePath().string() + ".corrupt"), !test.loads);
    counter.IncrementCount("Game_Over");
    RunFrames(2);
    EventCounter reloaded(true);
    Load(reloaded);
    EXPECT_TRUE(reloaded.TryGetEventCount("Game_Over", count));
    EXPECT_EQ(count, test.loads ? 8 : 1);
    Files::Delete(EventCounter::FilePath().string() + ".corrupt");
  }
  expectedFaults = 4;  // Each damaged file, logged.
}

// A kill may come at any write: at the whole-file write of a new name or at a count written in place. After each the
// counts file loads, with the counts as they stood after some prefix of the increments.
TEST_F(Pipeline, AKillAtAnyWriteLeavesACountsFileThatLoads) {
  using Counts = std::pair<int, int>;  // "Game_Over", "Level_Up".
  const std::vector<Counts> prefixes = {{2, 0}, {2, 1}, {3, 1}, {3, 2}};
  for (int n = 1;; ++n) {
    SCOPED_TRACE(fmt::format("stopped at write {}", n));
    Restart();
    EventCounter::DeleteFile();
    {
      EventCounter counter(true);
      counter.IncrementCount("Game_Over");
      counter.IncrementCount("Game_Over");
      RunFrames(2);
    }
    std::atomic<bool> stopped = false;  // The stop may run on the file worker.
    Files::StopAtWrite(n, [&] { stopped = true; });
    {
      EventCounter counter(true);
      counter.IncrementCount("Level_Up");
      counter.IncrementCount("Game_Over");
      counter.IncrementCount("Level_Up");
      RunFrames(2);
    }
    Restart();  // Which ends the stop.
    EventCounter reloaded(true);
    Load(reloaded);
    Counts counts;
    reloaded.TryGetEventCount("Game_Over", counts.first);
    reloaded.TryGetEventCount("Level_Up", counts.second);
    EXPECT_EQ(reloaded.loadState, EventCounter::LoadState::Loaded);
    EXPECT_FALSE(Files::Exists(EventCounter::FilePath().string() + ".corrupt"));
    EXPECT_THAT(prefixes, testing::Contains(counts));
    if (!stopped) {
      EXPECT_EQ(counts, prefixes.back());
      break;
    }
  }
}

// The counts file is read on the file worker from the pipeline's start. Events logged before it is read hold up no
// frame: they wait in call order, are counted once on top of what the file held, and each milestone reaches the sinks
// straight after its own event, ahead of the later ones. A sink that sends an event then has it handled at once.
TEST_F(Pipeline, EventsLoggedWhileTheCountsFileIsReadKeepTheirOrderWithTheirMilestones) {
  {
    EventCounter earlier(true);
    earlier.SetEventCount("Ad_Impression_Interstitial", 3);
    RunFrames(2);
  }
  // The file worker is held busy until the first events are logged: a call that waited for it would hold it up.
  std::atomic<bool> logged = false, gaveUp = false;
  Files::InBackground([&]() -> std::optional<std::string> {
    for (int i = 0; i < 10'000 && !logged; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    gaveUp = !logged;
    return std::nullopt;
  });
  const auto pipeline = Build([&](AnalyticsBuilder& builder) { builder.WithGlobalSinks({sink}); }, false);
  sink->then = [&](const AnalyticsEvent& event) {
    if (event.Name == "Ad_Impression_Interstitial5") pipeline->SendEvent({.Name = "Nested", .Categories = {"Global"}});
  };
  pipeline->EventCounter().SetEventCount("Ad_Impression_Rewarded", 9);  // As the ads module seeds it at its start.
  for (const char* name : {"Ad_Impression_Interstitial", "Ad_Impression_Interstitial", "Ad_Impression_Rewarded"})
    pipeline->SendEvent({.Name = name, .Categories = {"Global"}});
  logged = true;
  EXPECT_THAT(sink->names, IsEmpty());
  int count = 0;
  EXPECT_FALSE(pipeline->EventCounter().TryGetEventCount("Ad_Impression_Interstitial", count));  // Not known yet.

  RunFrames(2);
  EXPECT_FALSE(gaveUp);
  // Each milestone with the count its own event made, 4 then 5 and the seeded 9 then 10, right behind that event.
  EXPECT_THAT(sink->names,
              ElementsAre("Ad_Impression_Interstitial", "Ad_Impression_Interstitial", "Ad_Impression_Interstitial5",
                          "Nested", "Ad_Impression_Rewarded", "Ad_Impression_Rewarded10"));
  pipeline->SendEvent({.Name = "Ad_Impression_Interstitial", .Categories = {"Global"}});
  EventCounter reloaded(true);
  Load(reloaded);
  for (const auto& [name, expected] :
       {std::pair{"Ad_Impression_Interstitial", 6}, std::pair{"Ad_Impression_Rewarded", 10}}) {
    EXPECT_TRUE(reloaded.TryGetEventCount(name, count)) << name;
    EXPECT_EQ(count, expected) << name;
  }
}

TEST_F(Pipeline, DecoratorsStampTheRoundTheDeviceAndTheMemory) {
  const auto pipeline = Build([&](AnalyticsBuilder& builder) {
    builder.WithDefaults();  // The four sinks stay idle: no event here is sent before a flush.
    builder.WithGlobalSinks({sink});
  });
  const auto Send = [&](std::string name, Categories categories = {"Global", "Ads", "MemoryInfo"}) {
    pipeline->SendEvent({.Name = std::move(name), .Categories = std::move(categories), .Payload = JsonObject()});
    return *sink->events.back().Payload;
  };
  EXPECT_FALSE(Send("Ad_Before").contains("game_round_id"));
  const JsonObject start = Send("Game_Start");
  const JsonObject during = Send("Ad_During");
  const JsonObject end = Send("Game_End");
  EXPECT_EQ(start.at("game_round_id").ToString().size(), 36u);
  EXPECT_EQ(during.at("game_round_id"), start.at("game_round_id"));
  EXPECT_EQ(end.at("game_round_id"), start.at("game_round_id"));
  EXPECT_FALSE(Send("Ad_After").contains("game_round_id"));

  EXPECT_EQ(during.at("memory_total"), 3072);
  EXPECT_EQ(during.at("memory_available"), 1536);
  EXPECT_EQ(during.at("memory_is_low"), false);
  EXPECT_FALSE(Send("Global_Only", {"Global"}).contains("memory_total"));

  // A memory key already there fails the event.
  expectedFaults = 1;
  const std::size_t before = sink->events.size();
  pipeline->SendEvent(
      {.Name = "Clash", .Categories = {"Global", "MemoryInfo"}, .Payload = JsonObject{{"memory_total", 1}}});
  EXPECT_EQ(sink->events.size(), before);
}

TEST_F(Pipeline, FixedEventsCarryTheirCategoriesDataAndPayload) {
  const Categories all{"Global", "Session_Start", "SessionState", "Ads"};
  const auto pipeline = Build([&](AnalyticsBuilder& builder) { builder.WithGlobalSinks({sink}); });
  pipeline->SendSessionStartEvent("fresh", "none", "Lobby", "3");
  pipeline->SendFirstLoadTimeEvent(std::nullopt, 4200);
  pipeline->SendThermalStateEvent("Fair", 0);
  ASSERT_EQ(sink->events.size(), 3u);
  const AnalyticsEvent& session = sink->events[0];
  EXPECT_THAT(session.Categories, ElementsAre("Session_Start", "SessionState", "Global"));
  EXPECT_EQ(Json(session.Data).Dump(), R"({"argument_type":"count","screen_name":"Lobby","argument_value":"3"})");
  EXPECT_EQ(Json(*session.Payload).Dump(), R"({"state":"fresh","details":"none"})");
  EXPECT_EQ(sink->events[1].Name, "Telemetry_First_Load_Time");
  EXPECT_EQ(Json(*sink->events[1].Payload).Dump(), R"({"value_string":null,"value_float":4200.0})");
  EXPECT_EQ(Json(*sink->events[2].Payload).Dump(), R"({"value_string":"Fair","value_float":0.0})");
  EXPECT_THAT(sink->events[2].Data, IsEmpty());
}

}  // namespace
}  // namespace Corvane
