/*
 * Runs a live-ops service against the test server and checks that it initialises as frames pass,
 * without the caller waiting. It also checks that the service hands out its client's own list and
 * link event, and that it stays uninitialised while offline.
 */
#include "liveops/game/live_ops_service.h"

#include "tests/support/app_test.h"
#include "tests/support/test_server.h"

namespace Kestrel {
namespace {

struct LiveOpsServiceTest : Testing::AppTest {
  Testing::TestServer server;
};

TEST_F(LiveOpsServiceTest, InitialisesOnceInTheBackgroundAndSharesTheClientsLists) {
  server.Connect();
  // The half second keeps the answer back beyond the five frames below, but well within the two
  // seconds after them.
  server.Delay("/api/v3/init", 0.5, 1);
  LiveOpsService service({"install-7"});
  // Taken before Initialize, to show that a task handed out early is completed too.
  const Task<bool> before = service.InitializedTcs();
  service.Initialize();
  RunFrames(5);
  EXPECT_FALSE(service.InitializedTcs().IsDone());
  RunSeconds(2);
  ASSERT_TRUE(before.IsDone());
  EXPECT_TRUE(before.Result());
  EXPECT_EQ(Json::Parse(server.Requests("/api/v3/init").at(0).body)["install_id"], Json("install-7"));

  // Compares addresses: the list must be the client's own and not a copy.
  EXPECT_EQ(&service.Creatives(), &service.Client()->Creatives());
  struct Listener : Object {
    std::vector<std::string> links;
  };
  auto listener = std::make_shared<Listener>();
  service.AppLinkInvoked().Subscribe(
      *listener, [&](Corvane::LiveOps::LiveOps&, const std::string& link) { listener->links.push_back(link); });
  service.Client()->AppLinkInvoker()->Invoke("quendrix://close");
  service.AppLinkInvoked().Unsubscribe(*listener);
  service.Client()->AppLinkInvoker()->Invoke("quendrix://close?again");
  EXPECT_THAT(listener->links, testing::ElementsAre("quendrix://close"));
}

TEST_F(LiveOpsServiceTest, UntilTheServerAnswersNothingIsInitialised) {
  Http::Get().offline = true;
  LiveOpsService service({"install-7"});
  service.Initialize();
  RunSeconds(20);
  EXPECT_FALSE(service.InitializedTcs().IsDone());
  // Before the first frame the client is not yet started: nothing fails, nothing is kept.
  LiveOpsService early({"install-8"});
  early.Trigger("lobby_view", {});
  // Read without running a frame, so the task must come back already done, with an empty answer.
  EXPECT_FALSE(early.LoadEvents().Result());
}

}  // namespace
}  // namespace Kestrel
