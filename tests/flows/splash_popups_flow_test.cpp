/*
 * Checks what may hold a start on its splash and what must let it go. Serve patches the server's
 * start-up sections and has to come before Start, which takes the server's address from options.
 * The game is then either pressed to leave, with the back key and a wait, or answered and expected
 * to move on. A second Start in one test builds on what the last one stored.
 */
#include "kit/core/data_regulations.h"
#include "kit/core/sdk.h"
#include "platform/system.h"
#include "shared/shell/scene_loading.h"
#include "shared/shell/splash_popups.h"
#include "tests/support/flow_test.h"
#include "tests/support/test_server.h"

namespace Kestrel {
namespace {

class SplashPopupsFlow : public Testing::FlowTest {
 protected:
  void Serve(std::string_view sections) {
    server.Edit([&](Backend::Server& backend) { backend.initSections.MergePatch(Json::Parse(sections)); });
    options.server = server.Url();
  }
  testing::AssertionResult LeavesTheSplash() {
    return Await([] { return Scenes::Get().ActiveName() != SceneNames::Splash; });
  }
  void ExpectHeldOnTheSplash() {
    game->Back();
    game->Wait(3);
    EXPECT_EQ(Scenes::Get().ActiveName(), SceneNames::Splash);
  }

  Testing::TestServer server;
};

TEST_F(SplashPopupsFlow, ConsentIsAskedForAtEachStartUntilItIsGiven) {
  Serve(R"({"data_regulations": {"gdpr": true}})");
  Start();
  ASSERT_TRUE(AwaitButton("Agree"));
  ExpectHeldOnTheSplash();

  Start();
  ASSERT_TRUE(AwaitButton("Agree"));
  game->Wait(0.5);
  game->Tap("Agree");
  EXPECT_TRUE(LeavesTheSplash());
  EXPECT_TRUE(Corvane::SDK::DataRegulations().GDPRConsentStatus());

  // The server still asks for consent, so only the stored answer can let this start pass.
  Start();
  EXPECT_TRUE(LeavesTheSplash());
}

TEST_F(SplashPopupsFlow, AForcedUpdateLeadsOnlyToTheStore) {
  // Consent is due as well, yet Update has to be the only button.
  Serve(R"({"update_required": {"type": "FORCE"}, "data_regulations": {"gdpr": true}})");
  Start();
  ASSERT_TRUE(AwaitButton("Update"));
  ExpectHeldOnTheSplash();
  EXPECT_THAT(game->Buttons(), testing::ElementsAre("Update"));
  game->Tap("Update");
  EXPECT_THAT(Platform::System::Get().openedUrls, testing::ElementsAre(testing::StartsWith("market://")));
}

struct FailingPopup : Corvane::Popups::Popup {
  FailingPopup() : Popup("GDPR") {}
  bool ShouldShow(Corvane::Popups::TriggerCondition) override { return true; }
  Task<> Show(std::string) override {
    // After a frame, the exception comes out of a resumed coroutine rather than out of the call to
    // Show.
    co_await NextFrame();
    throw std::runtime_error("The pop-up broke");
  }
};

TEST_F(SplashPopupsFlow, AFailingPopupDoesNotHoldTheSplash) {
  Start([] { Corvane::Popups::PopupManager::Get().RegisterPopup(std::make_shared<FailingPopup>()); });
  EXPECT_TRUE(LeavesTheSplash());
  EXPECT_TRUE(Logged("The pop-up broke"));
}

}  // namespace
}  // namespace Kestrel
