#include "screens/scene_audio.h"
#include "screens/scene_builders.h"
#include "screens/theme/widgets.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {

void BuildLoadingScene(Node& root) {
  AddSceneAudio(root, SceneMusic::None);
  Node& screen = Ui::Screen(root, "Loading");
  // The brand stands where the lobby showed it, so the short wait between the lobby and a game is never bare sky.
  Ui::At(Ui::Logo(screen, false), Anchor::Top, {0, -260});
  Ui::Spinner(screen);
  Text& status = Ui::At(Ui::Label(screen, "Status", Term("Loading/Wait"), Theme::kQuiet), Anchor::Center, {0, -160});

  auto& loader = root.Add<LoadSceneCtrl>();
  loader.loadStart = true;
  loader.startDelay = 0.5f;
  loader.loadingTextFormat = Term("Loading/Progress");
  loader.loadProgressStringUpdated.Subscribe(status, [&status](const std::string& text) { status.text = text; });
  root.Add<LoadingSceneCtrl>().loadSceneCtrl = loader;
}

}  // namespace Kestrel
