/*
 * Checks when an event configuration loader asks its service for data and what it passes on to
 * listeners. The test plays everything around the loader: Refocus moves the clock and raises the
 * focus event, and Answer settles one pending request. The length of service->requests is the
 * number of calls made so far, and a reply reaches the listener only after frames have run. The
 * last test stands apart and guards the JSON name of a saved count.
 */
#include "liveops/game/live_ops_events.h"

#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using Corvane::LiveOps::EventsCurrentResponse;

// Time stands still unless a test moves it, so frames that run do not use up the cooldown.
struct ManualClock final : IDateTimeProvider {
  DateTime Now() const override { return now.ToLocal(); }
  DateTime now = DateTime::Of(2026, 3, 4, 12, 0, 0, DateKind::Utc);
};

// Each request waits until the test answers or fails it.
struct ScriptedService final : ILiveOpsService {
  void SetAttribute(const std::string&, Json) override {}
  void Trigger(std::string, JsonObject) override {}
  bool DebugLogsEnabled() const override { return false; }
  void SetDebugLogsEnabled(bool) override {}
  const std::vector<std::shared_ptr<Creative>>& Creatives() const override { return none; }
  Event<Corvane::LiveOps::LiveOps&, const std::string&>& AppLinkInvoked() override { return links; }
  // Each call appends a new unsettled source, so a request's index is its place in the order of
  // calls.
  Task<EventsAnswer> LoadEvents() override { return requests.emplace_back().GetTask(); }
  Task<bool> InitializedTcs() const override { return initialized.GetTask(); }

  std::vector<CompletionSource<EventsAnswer>> requests;
  CompletionSource<bool> initialized;
  std::vector<std::shared_ptr<Creative>> none;
  Event<Corvane::LiveOps::LiveOps&, const std::string&> links;
};

struct Listener : Object {};

struct EventLoaderTest : Testing::AppTest {
  EventLoaderTest() {
    // Subscribed before any test calls Init, so that the first reply is not missed.
    loader->ConfigLoaded.Subscribe(listener, [this](EventsAnswer answer) { answers.push_back(answer); });
  }
  void Answer(std::size_t request) {
    service->requests.at(request).SetResult(std::make_shared<EventsCurrentResponse>());
    RunFrames();
  }
  // Runs no frame, so a test that counts requests right after it also shows that the loader starts
  // them within the event.
  void Refocus(double seconds) {
    clock->now = clock->now + TimeSpan::FromSeconds(seconds);
    lifecycle->OnApplicationFocusEvent.Raise(true);
  }

  std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>();
  std::shared_ptr<IAppLifecycleHelper> lifecycle = std::make_shared<IAppLifecycleHelper>();
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  // Built from the three members above, which must therefore be declared before it.
  std::shared_ptr<EventLiveOpsConfigLoader> loader =
      std::make_shared<EventLiveOpsConfigLoader>(service, lifecycle, clock);
  Listener listener;
  std::vector<EventsAnswer> answers;
};

TEST_F(EventLoaderTest, RefreshesOnlyAfterTheCooldownAndNeverTwiceAtOnce) {
  service->initialized.SetResult(true);
  loader->Init();
  RunFrames();
  ASSERT_EQ(service->requests.size(), 1u);
  Refocus(200);  // Still running: no second request.
  EXPECT_EQ(service->requests.size(), 1u);
  Answer(0);
  EXPECT_EQ(answers.size(), 1u);
  Refocus(60);
  // Coming back from a pause is held to the same cooldown as regaining focus, here 60 seconds
  // after the reply.
  lifecycle->OnApplicationPauseEvent.Raise(false, 1.f);
  EXPECT_EQ(service->requests.size(), 1u);
  // Now 60 + 61 = 121 seconds have passed since the reply, which is beyond the cooldown.
  Refocus(61);
  EXPECT_EQ(service->requests.size(), 2u);
}

TEST_F(EventLoaderTest, AFailedRequestDoesNotStopLaterOnes) {
  service->initialized.SetResult(true);
  loader->Init();
  RunFrames();
  service->requests.at(0).SetException(std::make_exception_ptr(std::runtime_error("offline")));
  expectedFaults = 1;  // Nobody awaits a request, so its failure is reported.
  RunFrames();
  EXPECT_TRUE(answers.empty());
  // One second is enough here, because a failed request does not start the cooldown that a reply
  // does.
  Refocus(1);
  ASSERT_EQ(service->requests.size(), 2u);
  Answer(1);
  EXPECT_EQ(answers.size(), 1u);
}

// The service is not ready at first, yet the loader gives up waiting and asks anyway. The clock
// never moves in this test, so the cooldown alone would hold back the second request.
TEST_F(EventLoaderTest, InitialisationFinishingLaterForcesOneRequest) {
  loader->Init();
  RunSeconds(2.5);  // The first request goes out after its wait.
  ASSERT_EQ(service->requests.size(), 1u);
  Answer(0);
  service->initialized.SetResult(true);
  RunFrames();
  EXPECT_EQ(service->requests.size(), 2u);  // Forced, though the reply is fresh.
}

// The lobby button's count of league tiles is kept under the name that earlier saves used.
TEST(LeaguesAccumulation, KeepsItsCountUnderItsSavedName) {
  // Writing and reading are checked apart, since a name changed in both directions would still
  // survive a round trip.
  EXPECT_EQ(ToJsonText(LeaguesAccumulationData{3}), R"({"tiles_accumulated_since_last_animation":3})");
  EXPECT_EQ(ParseJson<LeaguesAccumulationData>(R"({"tiles_accumulated_since_last_animation":5})")
                .TilesAccumulatedSinceLastAnimation,
            5);
}

}  // namespace
}  // namespace Kestrel
