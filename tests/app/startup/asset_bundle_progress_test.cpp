/*
 * Runs the loading scene once per case and measures the time until it hands over to the next
 * scene.
 */
#include "app/startup/asset_bundle_progress.h"

#include "gameplay/core/game_states.h"
#include "shared/content/download_state.h"
#include "shared/content/network_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using LoadingScene = Testing::AppTest;

TEST_F(LoadingScene, WaitsOnlyForWhatTheNextSceneNeeds) {
  // One key is marked as finished before the scene loads. Only the first case waits: the
  // connection is fast, the lobby comes next and the journey levels are not there yet. With the
  // levels finished, a speed of 16 or the tutorial ahead, it moves on at once.
  const struct {
    const char* done;
    GameModes mode;
    float kilobits;
    double seconds;
    const char* next;
  } cases[] = {{"Blocks_Atlas", GameModes::None, 900, 7.5, "Lobby"},
               {"journey-json-levels", GameModes::None, 900, 0, "Lobby"},
               {"Blocks_Atlas", GameModes::None, 16, 0, "Lobby"},
               {"Blocks_Atlas", GameModes::Tutorial, 900, 0, "Tutorial"}};
  for (const auto& given : cases) {
    Restart();
    for (const char* name : {"Lobby", "Tutorial"}) Scenes::Get().Register(name, [](Node&) {});
    DownloadState::UpdateProgress(given.done, 1);
    GameStates::Get().SetGameMode(given.mode);
    NetworkState::Get().DownloadSpeedMbs = given.kilobits;
    LoadScene([](Node& root) {
      auto& progress = root.Add<AssetBundleProgressCtrl>();
      progress.loadSceneCtrl = root.Add<LoadSceneCtrl>();
      progress.mainMenu = "Lobby";
      progress.tutorialSceneName = "Tutorial";
    });
    const double start = Time::Get().real;
    while (Scenes::Get().ActiveName() != given.next && Time::Get().real < start + 10) RunFrames();
    // The pointer difference is the index of the failing case.
    EXPECT_NEAR(Time::Get().real - start, given.seconds, 0.2) << &given - cases;
  }
}

}  // namespace
}  // namespace Kestrel
