/*
 * Drives the league loader with hand-made replies under a hand-set clock, and checks which events
 * it keeps, which one it hands out and when its listeners hear of them. The fixture and the loader
 * hold the same fake and the same clock, so raising a reply or moving the time in a test reaches
 * the loader directly. Checks follow a reply without running frames, so the loader has to finish
 * its work inside the raise. The last tests cover the text form of the flow types and the config
 * provider's reading of its record.
 */
#include "meta/leagues/core/league_loading.h"

#include "tests/support/app_test.h"

namespace Kestrel::LeaderboardsModule {
namespace {

using Corvane::LiveOps::EventsCurrentResponse;

struct ManualClock final : IDateTimeProvider {
  // Gives local time while the activities carry Unix seconds, so the loader's comparison has to
  // hold across the two forms.
  DateTime Now() const override { return now.ToLocal(); }
  DateTime now = DateTime::FromUnixSeconds(1000);
};

struct FakeEventsLoader final : IEventLiveOpsConfigLoader {
  Event<EventsAnswer>& ConfigLoadedEvent() override { return loaded; }
  void Init() override { ++inits; }
  Event<EventsAnswer> loaded;
  int inits = 0;
};

// An empty end means the activity has no end: at time 1000, one that started at 900 without an end
// counts as running.
ActivityModel Activity(ActivityType type, std::int64_t start, std::optional<std::int64_t> end) {
  ActivityModel activity;
  activity.Type = type;
  activity.StartAt = start;
  activity.EndAt = end;
  return activity;
}

EventModel League(int id, std::vector<ActivityModel> activities, std::string typeKey = "leaderboards") {
  EventModel event;
  event.Id = id;
  event.TypeKey = std::move(typeKey);
  event.RawActivities = std::move(activities);
  return event;
}

struct Listener : Object {};

struct LeagueEventsTest : Testing::AppTest {
  // Initialize comes before any reply, since the loader has to be listening when the fake raises
  // one.
  LeagueEventsTest() { loader.Initialize(); }
  void Reply(std::vector<EventModel> events) {
    auto response = std::make_shared<EventsCurrentResponse>();
    response->Events = std::move(events);
    events_->loaded.Raise(response);
  }
  // Keeps the loader's own order, so a test can check the order as well as the choice.
  std::vector<int> KeptIds() const {
    std::vector<int> ids;
    for (const EventModel& event : loader.Kept()) ids.push_back(event.Id);
    return ids;
  }

  // Members are built in the order they are declared, so the fake and the clock must stay above
  // the loader that takes them.
  std::shared_ptr<FakeEventsLoader> events_ = std::make_shared<FakeEventsLoader>();
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  LeaguesLiveopsLoader loader{events_, clock};
};

TEST_F(LeagueEventsTest, KeepsRunningLeagueEventsAndPicksTheEarliest) {
  EXPECT_EQ(events_->inits, 1);
  const auto board = ActivityType::Leaderboard;
  Reply({League(1, {Activity(board, 0, 999)}),                        // Its only league has ended.
         League(2, {Activity(board, 500, 2000)}, "golden"),           // Another kind.
         League(3, {Activity(ActivityType::Race, 0, std::nullopt)}),  // No league in it.
         League(9, {Activity(board, 900, 1000)}),                     // Ends now: still running.
         League(5, {Activity(board, 0, 999), Activity(board, 900, std::nullopt)})});
  // The kept list follows the reply, 9 before 5, although 5 is the one picked as earliest.
  EXPECT_EQ(KeptIds(), (std::vector<int>{9, 5}));
  EXPECT_EQ(loader.GetCachedData()->Id, 5);  // Starts at 0 (its ended league counts), then 9 at 900.
  clock->now = DateTime::FromUnixSeconds(1001);
  // Both start at 900 and run to 5000, so only the ids differ. The higher id is sent first, so
  // taking the first of equals would fail here.
  Reply({League(8, {Activity(board, 900, 5000)}), League(7, {Activity(board, 900, 5000)})});
  EXPECT_EQ(loader.GetCachedData()->Id, 7);  // A tie goes to the lower id.
}

TEST_F(LeagueEventsTest, AReplyWithoutEventsKeepsNone) {
  // Keeps an event first, so that the empty list below shows that the null reply cleared it.
  Reply({League(5, {Activity(ActivityType::Leaderboard, 900, std::nullopt)})});
  events_->loaded.Raise(nullptr);  // The client answers null when it never received events.
  EXPECT_TRUE(loader.Kept().empty());
  events_->loaded.Raise(std::make_shared<EventsCurrentResponse>());
  EXPECT_FALSE(loader.GetCachedData());
}

TEST_F(LeagueEventsTest, ListenersHearOfAReplyAfterItsEventsAreKept) {
  Listener listener;
  // Stays empty if the listener is never called, so the last check also fails on a missing
  // notification.
  std::optional<int> seen;
  // Subscribed to the raw reply before the loader was, a listener would still find the old events.
  loader.EventsKept.Subscribe(listener, [&] { seen = loader.GetCachedData().value().Id; });
  Reply({League(4, {Activity(ActivityType::Leaderboard, 900, std::nullopt)})});
  EXPECT_EQ(seen, 4);
}

TEST_F(LeagueEventsTest, WaitsBrieflyForTheFirstReply) {
  Task<std::optional<EventModel>> waiting = loader.WaitForData();
  RunSeconds(0.4);
  EXPECT_FALSE(waiting.IsDone());
  // The frames now add up to 0.6 seconds, so the wait has to end between 0.4 and 0.6 even though
  // no reply came.
  RunSeconds(0.2);
  ASSERT_TRUE(waiting.IsDone());
  EXPECT_FALSE(waiting.Result());
  Reply({League(4, {Activity(ActivityType::Leaderboard, 900, std::nullopt)})});
  EXPECT_EQ(loader.WaitForData().Result()->Id, 4);  // At once.
}

struct LeaguesFeatureConfig : Testing::AppTest {};

TEST(LeaguesNagFtueFlowTypesMapper, EachFlowGoesToItsTextAndBackAndUnknownHasNone) {
  for (const auto flow : {LeaguesNagFtueFlowType::ProfileCreationPopup, LeaguesNagFtueFlowType::LeaderboardScreen})
    EXPECT_EQ(LeaguesNagFtueFlowTypesMapper::GetEnum(LeaguesNagFtueFlowTypesMapper::GetString(flow)), flow);
  EXPECT_EQ(LeaguesNagFtueFlowTypesMapper::GetString(LeaguesNagFtueFlowType::LeaderboardScreen), "leaderboard_screen");
  EXPECT_EQ(LeaguesNagFtueFlowTypesMapper::GetString(LeaguesNagFtueFlowType::Unknown), "");
}

TEST_F(LeaguesFeatureConfig, ReadsItsRecordOnEveryUpdate) {
  auto remote = std::make_shared<Corvane::RemoteConfig>();
  remote->DefaultValuesProvider = Corvane::StringDefaultValuesProvider(R"({})");
  LeaguesConfigProvider config(remote);
  Listener listener;
  int changes = 0;
  // Subscribed before Initialize, so the first read counts as a change: one from Initialize and
  // one from the update make 2.
  config.OnConfigChanged.Subscribe(listener, [&] { ++changes; });
  config.Initialize();
  EXPECT_FALSE(config.IsEnabled());  // No record: off.
  EXPECT_EQ(config.GetNagFtueFlowType(), LeaguesNagFtueFlowType::Unknown);
  remote->SetLocalOverrides(R"({"leaderboards_config": {"is_feature_enabled": true,
                                "nag_ftue_flow": "leaderboard_screen"}})");
  remote->Updated.Raise();
  EXPECT_TRUE(config.IsEnabled());
  EXPECT_EQ(config.GetNagFtueFlowType(), LeaguesNagFtueFlowType::LeaderboardScreen);
  // The record names only two keys, so this answer follows from those or from a default.
  EXPECT_TRUE(config.ShouldShowFtueProfileCreationPopupUntilFilled());
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace Kestrel::LeaderboardsModule
