#include "app/startup/init_game_server.h"
#include "meta/lobby/tutorial/game_tutorial.h"
#include "screens/scene_audio.h"
#include "screens/scene_builders.h"
#include "screens/splash_dialogs.h"
#include "screens/theme/widgets.h"
#include "screens/title_card.h"
#include "shared/shell/scene_loading.h"
#include "shared/shell/splash_popups.h"

namespace Kestrel {

void BuildSplashScene(Node& root) {
  AddSceneAudio(root, SceneMusic::None);
  Node& screen = BuildTitleCard(root, "Splash", true);
  // Seen only when the server is slow.
  Node& waiting = Ui::FadeIn(screen.AddChild("Waiting").Place({0, -200}, {}), kTitleSeconds + 0.2f);
  Ui::Spinner(waiting);
  BuildPrivacyDialog(screen);
  BuildForceUpdateDialog(screen);

  root.AddChild("InitGameServer").Add<InitGameServerCtrl>();

  auto& loader = root.Add<LoadSceneCtrl>();
  loader.sceneNameToLoad = SceneNames::AssetsLoading;
  // A first start goes the same way, and the loading scene goes on into the tutorial.
  auto& tutorial = root.Add<StartupTutorialCtrl>();
  tutorial.handleTutorialLogicOnStart = true;
  tutorial.loadSceneCtrl = loader;
  tutorial.sceneNameIfFirstTime = SceneNames::AssetsLoading;
  root.Add<ShowPopupsCtrl>().onPopupsShown.Subscribe(loader, [&loader, leaveAt = Time::Get().now + kTitleSeconds] {
    loader.loadDelay = std::max(0.f, static_cast<float>(leaveAt - Time::Get().now));
    loader.LoadScene();
  });
}

}  // namespace Kestrel
