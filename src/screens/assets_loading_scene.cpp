#include "app/shell/scene_loading.h"
#include "screens/scene_builders.h"
#include "screens/theme/widgets.h"

namespace Kestrel {

void BuildAssetsLoadingScene(Node& root) {
  Node& screen = Ui::Screen(root, "AssetsLoading");
  // The splash's logo seems to stay, so this one neither fades in with the screen nor drops.
  Ui::At(Ui::Logo(root, false), Anchor::Center, {0, 200});
  Ui::At(Ui::Label(screen, "Status", Term("Loading/Wait"), Theme::kQuiet), Anchor::Center, {0, -220});
  Image& progress = Ui::Bar(screen, "Progress");
  Ui::At(*progress.GetNode().Parent(), Anchor::Center, {0, -120});

  auto& loader = root.Add<LoadSceneCtrl>();

  // PENDING(startup): AssetBundleProgressCtrl with `progress` and `loader`, in place of the lines below
  loader.sceneNameToLoad = SceneNames::MainMenu;
  loader.loadStart = true;
  loader.startDelay = 0.3f;
  loader.loadProgressFloatUpdated.Subscribe(progress, [&progress](float done) { progress.fillAmount = done; });
}

}  // namespace Kestrel
