#include "app/shell/scene_loading.h"
#include "app/shell/splash_popups.h"
#include "screens/scene_builders.h"
#include "screens/splash_dialogs.h"
#include "screens/theme/widgets.h"

namespace Kestrel {

void BuildSplashScene(Node& root) {
  Node& screen = Ui::Screen(root, "Splash");
  Ui::At(Ui::Logo(screen), Anchor::Center, {0, 200});

  auto& loader = root.Add<LoadSceneCtrl>();
  loader.sceneNameToLoad = SceneNames::AssetsLoading;

  // PENDING(startup): InitGameServerCtrl

  BuildPrivacyDialog(screen);
  BuildForceUpdateDialog(screen);
  root.Add<ShowPopupsCtrl>().onPopupsShown.Subscribe(loader, [&loader] { loader.LoadScene(); });
}

}  // namespace Kestrel
