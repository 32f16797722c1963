// The live-operations client in the whole game: its init call goes first, the lobby's and the games' triggers follow
// in order, and triggers made offline survive a kill and go in one batch after the next init.
#include "app/services/attributes_and_triggers.h"
#include "engine/core/strings.h"
#include "engine/io/files.h"
#include "kit/core/storage.h"
#include "liveops/game/live_ops_service.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/backend_program.h"
#include "tests/support/flow_test.h"
#include "tests/support/held_worker.h"
#include "tests/support/test_server.h"

namespace Kestrel {
namespace {

using testing::ElementsAre;

struct LiveOpsFlow : Testing::FlowTest {
  LiveOpsFlow() { options.server = server.Url(); }
  ~LiveOpsFlow() override { Quit(); }

  // "key:counter" of each trigger of each campaigns call, and the live-operations calls in order.
  std::vector<std::vector<std::string>> Batches() {
    std::vector<std::vector<std::string>> batches;
    for (const HttpRequest& request : server.Requests("/api/v3/campaigns")) {
      auto& batch = batches.emplace_back();
      const Json body = Json::Parse(request.body);
      for (const Json& trigger : body["triggers"].Items()) {
        std::string text = trigger["key"].ToString();
        for (const auto& [name, value] : trigger["arguments"].Entries())
          if (name.ends_with("counter")) text += ":" + value.ToString();
        batch.push_back(text);
      }
    }
    return batches;
  }
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (const HttpRequest& request : server.Requests("/api/v"))
      if (!Contains(request.url, "/api/v4")) calls.push_back(request.url.substr(server.Url().size()));
    return calls;
  }
  bool QueueIsEmpty() const { return Files::ReadText(File("LiveOps/trigger_queue.json")) == "[]"; }

  Testing::TestServer server;
};

TEST_F(LiveOpsFlow, InitGoesFirstAndTheLobbyAndGamesSendTheirTriggersInOrder) {
  // A welcome for the first lobby view, as if the player had been away.
  server.Edit([](Backend::Server& standIn) {
    for (Json& campaign : standIn.liveOps.campaigns.EditItems())
      if (campaign["name"] == Json("welcome")) campaign.Remove("away_at_least");
  });
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  ASSERT_TRUE(Await([] { return LiveOpsService::GetLiveOpsService()->InitializedTcs().IsDone(); }));
  game->Execute("reach classic");
  game->Execute("play 1");  // A game starts with its first move.
  ASSERT_TRUE(Await([&] { return Batches().size() >= 3 && QueueIsEmpty(); }));

  EXPECT_EQ(Calls().front(), "/api/v3/init");
  // The lobby view unlocks the welcome campaign, whose creative is reported received. Its pop-up is the lobby's: it
  // shows there, now or when the player is back, and a close by Escape reports the close button's action; never in the
  // game.
  const auto closedInTheLobby = [](std::vector<std::vector<std::string>> batches) {
    std::erase(batches, std::vector<std::string>{"creative_action"});
    return batches;
  };
  EXPECT_THAT(closedInTheLobby(Batches()),
              ElementsAre(ElementsAre("lobby_view:1"), ElementsAre("creative_received"), ElementsAre("game_start:1")));

  // The game's first move sets the best score, which goes once with the next call and is then cleared.
  game->Execute("reach lobby");
  ASSERT_TRUE(Await([&] { return Batches().size() >= 5 && QueueIsEmpty(); }));
  EXPECT_THAT(Batches(), testing::Contains(ElementsAre("creative_action")));
  int withAttributes = 0;
  const auto batches = Batches();
  const auto requests = server.Requests("/api/v3/campaigns");
  ASSERT_EQ(requests.size(), batches.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const Json body = Json::Parse(requests[i].body);
    std::string keys;
    for (const Json& attribute : body["attributes"].Items()) keys += attribute["key"].ToString();
    SCOPED_TRACE(i);
    // With the game's start.
    EXPECT_EQ(keys, batches[i] == std::vector<std::string>{"game_start:1"} ? "best_ever_score" : "");
    withAttributes += !keys.empty();
  }
  EXPECT_EQ(withAttributes, 1);
}

TEST_F(LiveOpsFlow, OfflineTriggersSurviveAKillAndGoInOneBatchAfterTheNextInit) {
  options.offline = true;
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  game->Execute("reach classic");
  game->Execute("play 1");  // A game starts with its first move.
  ASSERT_TRUE(Await([&] { return Files::ReadText(File("LiveOps/trigger_queue.json")).value_or("").size() > 40; }));
  Kill();
  EXPECT_TRUE(Calls().empty());

  options.offline = false;
  Start();
  ASSERT_TRUE(Await([&] { return !Batches().empty() && QueueIsEmpty(); }));
  EXPECT_EQ(Calls().front(), "/api/v3/init");
  ASSERT_FALSE(Batches().empty());
  EXPECT_THAT(Batches().front(), testing::IsSupersetOf({"lobby_view:1", "game_start:1"}));
  EXPECT_EQ(Batches().front().front(), "lobby_view:1");
}

// Against the stand-in program itself, which answers the welcome campaign once per install.
TEST_F(LiveOpsFlow, TheStandInProgramAnswersTheClient) {
  Testing::BackendProgram backend;
  options.server = backend.url;
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  ASSERT_TRUE(Await([] { return LiveOpsService::GetLiveOpsService()->InitializedTcs().IsDone(); }));
  ASSERT_TRUE(Await([&] { return QueueIsEmpty(); }));
  EXPECT_EQ(backend.Stop(), 0);
}

// A game's start sends its trigger from the frame of its first move, and the game's own stand-in answers within a
// frame: the count, the queue of triggers, the stand-in's memory and the answer's lasting creatives are saved behind
// what the file worker holds, and none of those frames waits for the disk.
struct LiveOpsStandInFlow : Testing::FlowTest {
  ~LiveOpsStandInFlow() override { Quit(); }
  bool QueueIsEmpty() const { return Files::ReadText(File("LiveOps/trigger_queue.json")) == "[]"; }
};

TEST_F(LiveOpsStandInFlow, AGamesStartAndItsAnswerWaitForNoneOfTheFileWorkersJobs) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  ASSERT_TRUE(Await([] { return LiveOpsService::GetLiveOpsService()->InitializedTcs().IsDone(); }));
  const auto triggers = LiveOpsTriggers::GetLiveOpsTriggers();
  triggers->TriggerGameStart();  // The run's first, which reads the saved count.
  ASSERT_TRUE(Await([&] { return QueueIsEmpty(); }));
  {
    Testing::HeldWorker worker;
    triggers->TriggerGameStart();
    game->RunFrames(2 * Driver::kFramesPerSecond);  // Sent and answered.
    EXPECT_FALSE(worker.Release()) << "a game's start or its answer waited for the file worker";
  }
  EXPECT_TRUE(QueueIsEmpty());
  EXPECT_EQ(Corvane::StorageContainer("SessionStorage").Load("GameStarts", 0), 2);
}

struct Trouble {
  const char* name;
  const char* part;  // Where the trouble is: the game must have asked for it.
  std::function<void(Testing::TestServer&, const char*)> cause;
  int shows = 0;  // The pop-ups that still come up, at least.
};

std::string NameOf(const testing::TestParamInfo<Trouble>& info) { return info.param.name; }
void PrintTo(const Trouble& trouble, std::ostream* out) { *out << trouble.name; }

struct LiveOpsTroubleFlow : LiveOpsFlow, testing::WithParamInterface<Trouble> {
  void Run(std::string_view line) {
    const Json answer = game->Execute(line);
    ASSERT_TRUE(answer["ok"].As<bool>()) << line << ": " << answer.Dump();
  }
};

// Whatever one live-operations call or download answers, the player goes between the lobby and games as ever: the
// pop-ups that could be made come up and close, nothing stays over the screen, and nothing is written outside the
// data directory.
TEST_P(LiveOpsTroubleFlow, ThePlayerGoesOnAndNothingStaysOverTheScreen) {
  // The campaigns of a player known for long and back after a day away, so the first visit meets them.
  server.Edit([](Backend::Server& standIn) {
    for (Json& campaign : standIn.liveOps.campaigns.EditItems()) {
      campaign.Remove("away_at_least");
      campaign.Remove("known_at_least");
    }
  });
  GetParam().cause(server, GetParam().part);
  const auto outside = [&] {
    std::set<std::filesystem::path> files(std::filesystem::directory_iterator(temp.path), {});
    files.erase(options.dataDirectory);
    return files;
  };
  const std::set<std::filesystem::path> before = outside();
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  // Each way into a game or back closes the pop-up in its way with Escape, as a player would.
  for (int visit = 0; visit < 3; ++visit) {
    Run("reach classic");
    Run("play 1");
    Run("reach lobby");
  }
  game->Wait(3);
  for (int late = 0; late < 4 && !game->State()["popups"].IsNull(); ++late) {
    game->Back();
    game->Wait(1);
  }
  const Json state = game->State();
  EXPECT_TRUE(state["popups"].IsNull()) << state.Dump();
  EXPECT_EQ(state["appStates"]["popups"].ToString(), "empty");
  EXPECT_TRUE(game->CanTap("Classic")) << state.Dump();
  EXPECT_GE(
      std::ranges::count_if(log, [](const std::string& line) { return Contains(line, "Showing liveopscreative"); }),
      GetParam().shows);
  Quit();
  EXPECT_EQ(outside(), before);
  EXPECT_FALSE(server.Requests(GetParam().part).empty());
}

std::string Nested(int depth) { return R"({"creatives": )" + std::string(depth, '[') + std::string(depth, ']') + "}"; }

using Testing::TestServer;
const Trouble kTroubles[] = {
    {"Untroubled", "/api/v3/campaigns", [](TestServer&, const char*) {}, 2},
    {"InitDelayed", "/api/v3/init", [](TestServer& server, const char* part) { server.Delay(part, 2); }, 1},
    {"InitFailsTwice", "/api/v3/init", [](TestServer& server, const char* part) { server.Fail(part, 500, 2); }},
    {"InitNotJson", "/api/v3/init",
     [](TestServer& server, const char* part) { server.Fail(part, 200, TestServer::kAlways, "<html>"); }},
    {"CampaignsCut", "/api/v3/campaigns", [](TestServer& server, const char* part) { server.Cut(part); }},
    {"CampaignsOfWrongTypes", "/api/v3/campaigns",
     [](TestServer& server, const char* part) { server.Fail(part, 200, 1, R"({"creatives": {"id": "x"}})"); }},
    {"CampaignsDeeplyNested", "/api/v3/campaigns",
     [](TestServer& server, const char* part) { server.Fail(part, 200, 1, Nested(5000)); }},
    {"ManifestsNotFound", ".manifest", [](TestServer& server, const char* part) { server.Fail(part, 404); }},
    {"BundlesFail", "/liveops/", [](TestServer& server, const char* part) { server.Fail(part, 500); }},
    {"PicturesCut", "/pictures/", [](TestServer& server, const char* part) { server.Cut(part); }},
    // The triggers held back go in one call, which unlocks one campaign.
    {"CampaignsFailThrice", "/api/v3/campaigns",
     [](TestServer& server, const char* part) { server.Fail(part, 500, 3); }, 1},
};
INSTANTIATE_TEST_SUITE_P(Trouble, LiveOpsTroubleFlow, testing::ValuesIn(kTroubles), NameOf);

}  // namespace
}  // namespace Kestrel
