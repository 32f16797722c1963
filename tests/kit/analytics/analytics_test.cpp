/*
 * Tests the analytics front end itself: the order in which trackers hear an event, what a throwing
 * tracker does to the others, and which fields the front end adds. The fixture holds a front end
 * of its own, a recorder and a tracker whose start fails. Start must run before a test logs what
 * it wants to see, since it installs the trackers, initialises them and then empties the recorder.
 * The dispatch test skips Start and installs trackers that call back into the test.
 */
#include "kit/analytics/analytics.h"
#include "tests/support/app_test.h"
#include "tests/support/recording_tracker.h"

namespace Testing {
namespace {

using Corvane::Analytics;
using Corvane::Tracking::AnalyticsTracker;
using Corvane::Tracking::Event;

// Its counter shows whether events still arrive after the start has thrown.
struct FailingTracker : AnalyticsTracker {
  void Init() override { throw std::runtime_error("no network library"); }
  void LogEventImplementation(Event, std::optional<DateTime>) override { ++received; }
  int received = 0;
};

struct AnalyticsFrontEnd : AppTest {
  // Fresh, with the recording tracker, and possibly a failing one before it.
  Analytics& Start(bool withFailing = false) {
    Analytics::Trackers trackers{{&recorder, [](auto*) {}}};
    // The failing tracker goes in front of the recorder. If its exception ended the
    // initialisation, the recorder behind it would never start and the test would see no events.
    if (withFailing) trackers.insert(trackers.begin(), failing);
    analytics.SetTrackers(trackers);
    analytics.Init();
    recorder.events.clear();
    return analytics;
  }
  std::vector<Json> Payloads() const {
    std::vector<Json> payloads;
    for (const Json& event : recorder.events) payloads.push_back(event["Payload"]);
    return payloads;
  }

  Analytics analytics;
  std::shared_ptr<FailingTracker> failing = std::make_shared<FailingTracker>();
  RecordingTracker recorder;
};

// Calls back with each event it is handed.
struct CallbackTracker : AnalyticsTracker {
  explicit CallbackTracker(std::function<void(const Event&)> onEvent) : onEvent(std::move(onEvent)) {}
  void LogEventImplementation(Event event, std::optional<DateTime>) override { onEvent(event); }
  std::function<void(const Event&)> onEvent;
};

TEST_F(AnalyticsFrontEnd, TrackersHearEventsInOrderAnEventLoggedWithinOneGoesFirstAndAThrowEndsTheDispatch) {
  std::vector<std::string> heard;
  const auto tracker = [&](std::string name, std::function<void(const Event&)> also) {
    // The name and the callback are copied, because the tracker outlives the call that makes it.
    // The list is taken by reference so that all three trackers write to the same one.
    return std::make_shared<CallbackTracker>([&heard, name, also](const Event& event) {
      // Noted before the callback runs, so a tracker's own entry precedes those of an event logged
      // inside it.
      heard.push_back(name + ":" + event.Name);
      also(event);
    });
  };
  analytics.SetTrackers({tracker("own",
                                 [&](const Event& event) {
                                   // The check on the name also stops the recursion: GC_pro comes
                                   // back to this same tracker and must not log another event.
                                   if (event.Name == "Game_End") analytics.LogEvent("GC_pro");
                                 }),
                         tracker("vendor",
                                 [](const Event& event) {
                                   if (event.Name == "Broken") throw std::runtime_error("vendor failed");
                                 }),
                         tracker("last", [](const Event&) {})});
  analytics.Init();
  heard.clear();

  // Dispatch is nested, not queued. While the first tracker handles Game_End it logs GC_pro, which
  // runs through all three trackers before the second one hears Game_End.
  analytics.LogEvent("Game_End");
  EXPECT_THAT(heard, testing::ElementsAre("own:Game_End", "own:GC_pro", "vendor:GC_pro", "last:GC_pro",
                                          "vendor:Game_End", "last:Game_End"));
  heard.clear();
  // The exception reaches the caller, and the tracker behind the failing one does not get the
  // event.
  EXPECT_THROW(analytics.LogEvent("Broken"), std::runtime_error);
  EXPECT_THAT(heard, testing::ElementsAre("own:Broken", "vendor:Broken"));
}

TEST_F(AnalyticsFrontEnd, ATrackerThatFailsToStartIsLeftOutAndEventsBeforeTheStartAreDropped) {
  expectedFaults = 1;  // The failure is logged with its exception.
  analytics.LogEvent("Early");
  Start(true).LogEvent("Late");
  EXPECT_EQ(recorder.Take(), std::vector<std::string>{"Late"});
  EXPECT_EQ(failing->received, 0);
  EXPECT_TRUE(Logged("[CRVSDK][Analytics] Exception during"));
}

// LogGameStart opens a round and Game_End closes it, with the closing event still inside. Of the
// four events logged here, the second and third carry the same id, while the first and last keep
// an empty payload.
TEST_F(AnalyticsFrontEnd, ARoundIdJoinsTheEventsOfAGameAndReachesWhoeverKeptThePayload) {
  Start();
  analytics.LogEvent("Before");
  analytics.LogGameStart(Corvane::GameStartType::Continue, "Game_Screen");
  // Kept in a variable because the test reads its payload again after the event was sent.
  const Event end{.Name = "Game_End", .Payload = JsonObject{{"score", "12"}}};
  analytics.LogEvent(end);
  analytics.LogEvent("After");
  const std::vector<Json> payloads = Payloads();
  ASSERT_EQ(payloads.size(), 4u);
  EXPECT_EQ(payloads[0], Json());
  const Json id = payloads[1]["game_round_id"];
  EXPECT_EQ(id.ToString().size(), 36u);
  EXPECT_EQ(payloads[1], Json(JsonObject{{"game_round_id", id}}));
  EXPECT_EQ(payloads[2]["game_round_id"], id);
  EXPECT_EQ(payloads[3], Json());
  // A copy of the event made before it was sent shares what the processors wrote.
  EXPECT_EQ(Json(*end.Payload)["game_round_id"], id);
  EXPECT_EQ(recorder.events[1]["ArgumentValue"], "continue");

  // A second game gets a round of its own.
  analytics.LogGameStart(Corvane::GameStartType::New, "Game_Screen");
  EXPECT_NE(recorder.Last("Game_Start")["Payload"]["game_round_id"], id);
}

TEST_F(AnalyticsFrontEnd, ARecordKeepsItsOwnLabelsAndTheOtherFormsTakeTheFrontEnds) {
  Start();
  analytics.Subgame = "gems";
  analytics.GameType = "Journey";
  analytics.LogEvent(Event{.Name = "Record", .GameType = "Classic"});
  analytics.LogEvent("Fields", "reason", "lose", {});
  analytics.LogGameEnd(Corvane::GameEndReason::Discontinue, {});
  // Without a screen name the event is still sent, and the last shown screen stays unset.
  analytics.LogScreenShown(std::nullopt, {}, {});
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"Record Classic", "Fields Journey reason=lose",
                                                       "Game_End Journey reason=discontinue", "Screen_Shown Journey"}));
  // Take also empties the recorder.
  EXPECT_EQ(recorder.events.size(), 0u);
  EXPECT_EQ(analytics.LastShownScreenName, std::nullopt);
  // A start type that has no text throws instead of yielding a made-up name.
  EXPECT_THROW(Corvane::ToAnalyticsString(static_cast<Corvane::GameStartType>(4)), std::out_of_range);
}

}  // namespace
}  // namespace Testing
