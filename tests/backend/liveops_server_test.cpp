#include "backend/server.h"
#include "engine/io/files.h"
#include "liveops/client/protocol.h"
#include "tests/support/app_test.h"

namespace Backend {
namespace {

struct LiveOpsBackendTest : Testing::AppTest {
  HttpResponse Post(std::string_view path, Json body) {
    return server.Answer({.url = fmt::format("http://host:81{}", path), .method = "POST", .body = body.Dump()});
  }
  // The ids of the creatives that a campaigns call with these triggers gets.
  std::vector<int> Creatives(std::string_view installId, const char* triggers) {
    const HttpResponse response =
        Post("/api/v3/campaigns",
             JsonObject{{"app_id", "app"}, {"install_id", installId}, {"triggers", Json::Parse(triggers)}});
    EXPECT_EQ(response.status, 200);
    std::vector<int> ids;
    for (const auto& model :
         Kestrel::ParseJson<Corvane::LiveOps::LiveOpsCampaignsResponse>(response.body).CreativeModels)
      ids.push_back(model->Id);
    return ids;
  }

  Server server;
};

TEST_F(LiveOpsBackendTest, ACampaignAnswersItsTriggerOncePerInstallUntilARestartAndACallUnlocksOne) {
  server.liveOps.campaigns = Json::Parse(R"([
      {"name": "first", "trigger": "lobby_view", "creatives": [{"id": 1, "file": {"asset_bundle": {"url": "{server}/b"}}}]},
      {"name": "later", "trigger": "game_start", "condition": {"argument": "session_games_counter", "at_least": 2},
       "creatives": [{"id": 2}, {"id": 3}]}])");
  EXPECT_THAT(Creatives("a", R"([{"key":"game_start","arguments":{"session_games_counter":1}}])"), testing::IsEmpty());
  // Two campaigns unlocked at once: the first goes now, the other with the next call that unlocks it.
  EXPECT_THAT(Creatives("a", R"([{"key":"lobby_view","arguments":{}},
                                 {"key":"game_start","arguments":{"session_games_counter":2}}])"),
              testing::ElementsAre(1));
  EXPECT_THAT(Creatives("a", R"([{"key":"lobby_view","arguments":{}}])"), testing::IsEmpty());
  EXPECT_THAT(Creatives("a", R"([{"key":"game_start","arguments":{"session_games_counter":3}}])"),
              testing::ElementsAre(2, 3));
  EXPECT_THAT(Creatives("b", R"([{"key":"lobby_view","arguments":{}}])"), testing::ElementsAre(1));

  const HttpResponse response =
      Post("/api/v3/campaigns",
           JsonObject{{"app_id", "app"}, {"install_id", "d"}, {"triggers", Json::Parse(R"([{"key":"lobby_view"}])")}});
  EXPECT_THAT(response.body, testing::HasSubstr(R"("url":"http://host:81/b")"));

  Server restarted;
  restarted.liveOps.campaigns = server.liveOps.campaigns;
  server = std::move(restarted);
  EXPECT_THAT(Creatives("b", R"([{"key":"creative_received","arguments":{}},{"key":"lobby_view"}])"),
              testing::ElementsAre(1));

  // The creatives' own triggers unlock nothing, whatever a campaign names.
  server.liveOps.campaigns.EditItems()[0].Set("trigger", "creative_received");
  EXPECT_THAT(Creatives("c", R"([{"key":"creative_received","arguments":{"ids":[1]}}])"), testing::IsEmpty());
}

// The stand-in remembers what it answered across restarts when given a file; with no file yet, or a damaged one, which
// it sets aside, it starts with nothing remembered.
TEST_F(LiveOpsBackendTest, RemembersItsAnswersInItsFileAndStartsAfreshWithoutOne) {
  const std::filesystem::path file = temp.path / "stand-in" / "liveops.json";
  const Json campaigns = Json::Parse(R"([{"name": "once", "trigger": "lobby_view", "creatives": [{"id": 1}]}])");
  const auto restart = [&] {
    Server restarted;
    restarted.liveOps.campaigns = campaigns;
    restarted.liveOps.RememberIn(file);
    server = std::move(restarted);
  };
  const char* lobby = R"([{"key":"lobby_view","arguments":{}}])";

  restart();
  EXPECT_THAT(Creatives("a", lobby), testing::ElementsAre(1));
  restart();
  EXPECT_THAT(Creatives("a", lobby), testing::IsEmpty());
  EXPECT_THAT(Creatives("b", lobby), testing::ElementsAre(1));

  for (const std::string_view damaged : {R"({"a": )", "", "[1]", R"({"a": {"first": "x", "answered": {"once": 1}}})",
                                         R"({"a": {"answered": {"once": "x"}}})",
                                         // Whole numbers past what a 64-bit count holds.
                                         R"({"a": {"first": 17733000001773300000}})",
                                         R"({"a": {"answered": {"once": 17733000001773300000}}})", "a folder"}) {
    SCOPED_TRACE(damaged);
    Engine::Files::Delete(file);  // Once the stand-in's queued write of its memory has landed.
    std::filesystem::remove_all(file.string() + ".corrupt");
    if (damaged == "a folder")
      Engine::Files::CreateFolder(file / "inside");
    else
      Engine::Files::Write(file, damaged);
    restart();
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));
    EXPECT_THAT(Creatives("a", lobby), testing::ElementsAre(1));
  }
}

// A day of the stand-in's pacing: nothing for a new install, a welcome only after a day away, each campaign once a day,
// and the streak only with the rise of the level that a game's start brings, two levels above the visit's start.
TEST_F(LiveOpsBackendTest, CampaignsWaitForAKnownInstallAWelcomeForADayAwayAndAStreakForRisingLevels) {
  server.liveOps.campaigns = Json::Parse(R"([
      {"name": "welcome", "trigger": "lobby_view", "away_at_least": 86400, "every": 86400, "creatives": [{"id": 1}]},
      {"name": "daily", "trigger": "lobby_view", "known_at_least": 86400, "every": 86400, "creatives": [{"id": 2}]},
      {"name": "streak", "trigger": "game_start", "grown": {"attribute": "level", "by": 2}, "every": 86400,
       "creatives": [{"id": 3}]}])");
  const auto call = [&](const char* trigger, std::optional<int> level = std::nullopt) {
    Json body =
        JsonObject{{"app_id", "app"}, {"install_id", "i"}, {"triggers", JsonArray{JsonObject{{"key", trigger}}}}};
    if (level)
      body.Set("attributes", Json::Parse(fmt::format(R"([{{"key":"level","arguments":{{"value":{}}}}}])", *level)));
    std::vector<int> ids;
    for (const auto& model :
         Kestrel::ParseJson<Corvane::LiveOps::LiveOpsCampaignsResponse>(Post("/api/v3/campaigns", std::move(body)).body)
             .CreativeModels)
      ids.push_back(model->Id);
    return ids;
  };
  const auto pass = [](double minutes) { Clock::Get().Advance(TimeSpan::FromMinutes(minutes)); };
  Clock::Get().SetVirtual(DateTime::Of(2026, 3, 4, 9));
  using testing::ElementsAre;
  using testing::IsEmpty;

  // A first start: levels 1 to 4 won in a row, each rise with a game's start, and the lobby in between.
  EXPECT_THAT(call("lobby_view"), IsEmpty());
  for (int level = 1; level <= 4; ++level, pass(5)) {
    EXPECT_EQ(call("game_start", level), level == 3 ? std::vector{3} : std::vector<int>()) << level;
    EXPECT_THAT(call("lobby_view"), IsEmpty());
  }
  // A retry brings no rise; a visit after an hour starts counting from where the levels stand.
  EXPECT_THAT(call("game_start", 4), IsEmpty());
  pass(60);
  EXPECT_THAT(call("lobby_view"), IsEmpty());  // Away an hour is no day away.
  EXPECT_THAT(call("game_start", 5), IsEmpty());

  // The next day: the welcome first, then the rest, one for each call; none again that day.
  pass(24 * 60);
  EXPECT_THAT(call("lobby_view"), ElementsAre(1));
  EXPECT_THAT(call("lobby_view"), ElementsAre(2));
  EXPECT_THAT(call("game_start", 6), IsEmpty());
  EXPECT_THAT(call("game_start", 7), ElementsAre(3));
  pass(3 * 60);
  EXPECT_THAT(call("lobby_view"), IsEmpty());
  EXPECT_THAT(call("game_start", 9), IsEmpty());
}

TEST_F(LiveOpsBackendTest, AnswersEveryCallOfAnInstallAndRefusesTheRest) {
  const Json install = JsonObject{{"app_id", "app"}, {"install_id", "i"}};
  for (const char* path : {"/api/v3/init", "/api/v3/campaigns", "/api/v2/events/current", "/api/v2/events/open_chests",
                           "/api/v3/piggy_banks/current", "/api/v3/catalog", "/api/v3/rewards/consume"}) {
    const HttpResponse answer = Post(path, install);
    EXPECT_EQ(answer.status, 200) << path;
    EXPECT_TRUE(Json::Parse(answer.body).IsObject()) << path;
    EXPECT_EQ(Post(path, JsonObject{{"app_id", "app"}}).status, 400) << path;
    EXPECT_EQ(server.Answer({.url = fmt::format("http://host:81{}", path), .method = "POST", .body = "[1"}).status,
              400);
  }
  // The events are this week's league and next week's, by the clock (Wednesday 2026-03-04 here).
  const auto events = Kestrel::ParseJson<Corvane::LiveOps::EventsCurrentResponse>(Post("/api/v3/init", install).body);
  ASSERT_EQ(events.Events->size(), 2u);
  const auto& [now, next] = std::pair(events.Events->at(0), events.Events->at(1));
  EXPECT_EQ(now.TypeKey, "leaderboards");
  EXPECT_EQ(DateTime::FromUnixSeconds(now.StartAt), DateTime::Of(2026, 3, 2));
  EXPECT_EQ(next.StartAt, *now.EndAt);
  EXPECT_NE(next.Id, now.Id);
  ASSERT_EQ(now.Activities().size(), 1u);
  EXPECT_TRUE(now.Activities()[0].Leaderboard);
  server.liveOps.weeklyLeague = Json();
  EXPECT_EQ(Json::Parse(Post("/api/v2/events/current", install).body)["events"], Json(JsonArray()));
  EXPECT_EQ(Post("/api/v3/unknown", install).status, 404);
}

}  // namespace
}  // namespace Backend
