#include "shared/shell/scene_loading.h"

#include "shared/shell/app_state.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using testing::ElementsAre;

class SceneLoadingTest : public Testing::AppTest {
 protected:
  SceneLoadingTest() {
    SceneChangeHandlerCtrl::Install();
    for (const char* name : {SceneNames::Lobby, SceneNames::Game}) Scenes::Get().Register(name, [](Node&) {});
    // The loading scene brings a loader that starts by itself, which is what carries a detour on
    // to its target.
    Scenes::Get().Register(SceneNames::Loading, [](Node& root) {
      auto& loader = root.Add<LoadSceneCtrl>();
      loader.loadStart = true;
      root.Add<LoadingSceneCtrl>().loadSceneCtrl = loader;
    });
  }
  // The loader belongs to the active scene and is destroyed with it, so a test must add a new one
  // after each change.
  LoadSceneCtrl& AddLoader() { return Root().AddChild("Loader").Add<LoadSceneCtrl>(); }
};

TEST_F(SceneLoadingTest, BlocksInputUntilTheLoadDestroysItsLoader) {
  LoadSceneCtrl& loader = AddLoader();
  std::string progress;
  loader.loadProgressStringUpdated.Subscribe(WholeRun(), [&](const std::string& text) { progress = text; });
  loader.loadDelay = 1;
  loader.LoadScene(SceneNames::MainMenu);
  // The load is due after 1 second. This stops just short of it, and the further 0.2 seconds go
  // past it.
  RunSeconds(0.9);
  EXPECT_THAT(InputBlockerState::GetAllActiveInputBlockerKeys(true, true), ElementsAre("2-MainMenu"));
  EXPECT_FALSE(IsInMainMenuQry::Execute());

  RunSeconds(0.2);
  EXPECT_EQ(SceneState::Get().CurrentSceneName, "2-MainMenu-1");
  EXPECT_TRUE(IsInMainMenuQry::Execute());
  EXPECT_EQ(AppState::GetState("input-blocker"), "off");
  EXPECT_EQ(progress, "Loading 100 %");
}

TEST_F(SceneLoadingTest, ADetourThroughTheLoadingSceneIsNotThePreviousScene) {
  // Loads the game first, so that there is a scene to remember that is neither the loading scene
  // nor the lobby.
  AddLoader().LoadScene(SceneNames::Game);
  RunFrames(3);
  LoadSceneCtrl& loader = AddLoader();
  loader.loadSceneViaLoadingScene = true;
  loader.LoadScene(SceneNames::MainMenu);
  RunSeconds(0.5);
  EXPECT_EQ(GetActiveSceneNameQry::Execute(), SceneNames::Loading);
  RunSeconds(1);
  EXPECT_EQ(GetActiveSceneNameQry::Execute(), SceneNames::Lobby);
  EXPECT_EQ(SceneState::Get().PreviousSceneName, SceneNames::Game);
}

// No scene change comes to destroy this loader, so the block has to be lifted on the failure path.
// The message must also be logged below exception level, since no fault is expected here.
TEST_F(SceneLoadingTest, AnUnknownSceneIsLoggedAndFreesInput) {
  AddLoader().LoadScene("Nowhere");
  RunFrames(2);
  EXPECT_TRUE(Logged("load operation is null"));
  EXPECT_FALSE(InputBlockerState::TouchInputBlocked());
}

TEST_F(SceneLoadingTest, AnAdditiveLoaderCompletesOnceWhenAllAreThere) {
  Handle<Node> aloneOnly;
  Scenes::Get().Register("Extra", [&](Node& root) {
    // The handle keeps hold of the target node, so the test can still ask about it once the scene
    // is built.
    aloneOnly = root.Add<EnableObjectIfAdditiveSceneCtrl>().targetObject = root.AddChild("AloneOnly");
  });
  int completions = 0;
  SceneManagementEvents::Get().OnAdditiveSceneCompleted.Subscribe(WholeRun(), [&] {
    // Checked inside the handler, because the event must not come before the extra scene is there.
    EXPECT_TRUE(Scenes::Get().IsLoaded("Extra"));
    ++completions;
  });
  LoadScene([](Node& root) {
    auto& loader = root.Add<LoadAdditiveScenesCtrl>();
    loader.scenesToLoad = {"Test", "Extra"};
    loader.triggerOnComplete = true;
  });
  RunFrames(5);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(SceneState::Get().CurrentSceneName, "Test");
  EXPECT_FALSE(aloneOnly->IsActive());
}

}  // namespace
}  // namespace Kestrel
