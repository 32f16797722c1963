// The live-operations client in the whole game: its init call goes first, the lobby's and the games' triggers follow
// in order, and triggers made offline survive a kill and go in one batch after the next init.
#include "app/shell/scene_loading.h"
#include "engine/io/files.h"
#include "liveops/game/live_ops_service.h"
#include "tests/support/backend_program.h"
#include "tests/support/flow_test.h"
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
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  ASSERT_TRUE(Await([] { return LiveOpsService::GetLiveOpsService()->InitializedTcs().IsDone(); }));
  game->Execute("reach classic");
  game->Execute("play 1");  // A game starts with its first move.
  ASSERT_TRUE(Await([&] { return Batches().size() >= 3 && QueueIsEmpty(); }));

  EXPECT_EQ(Calls().front(), "/api/v3/init");
  // The lobby view unlocks the welcome campaign, whose creative is reported received; its pop-up shows as the game
  // opens, and the way into the game closes it with Escape, which reports the close button's action.
  EXPECT_THAT(Batches(), ElementsAre(ElementsAre("lobby_view:1"), ElementsAre("creative_received"),
                                     ElementsAre("creative_action"), ElementsAre("game_start:1")));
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

}  // namespace
}  // namespace Kestrel
