#include "app/shell/scene_loading.h"
#include "screens/scene_builders.h"
#include "screens/theme/widgets.h"

namespace Kestrel {

void BuildSplashScene(Node& root) {
  Node& screen = Ui::Screen(root, "Splash");
  Ui::At(Ui::Logo(screen), Anchor::Center, {0, 200});

  auto& loader = root.Add<LoadSceneCtrl>();
  loader.sceneNameToLoad = SceneNames::AssetsLoading;

  // PENDING(startup): InitGameServerCtrl

  // PENDING(shell-ui): ShowPopupsCtrl, whose onPopupsShown calls loader.LoadScene() in place of the next line
  loader.loadStart = true;
}

}  // namespace Kestrel
