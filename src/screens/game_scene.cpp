#include "app/shell/app_state.h"
#include "app/shell/scene_loading.h"
#include "screens/scene_audio.h"
#include "screens/scene_builders.h"
#include "screens/scopes.h"
#include "screens/theme/widgets.h"

namespace Kestrel {

void BuildGameScene(Node& root) {
  root.Add<GameLifetimeScope>();
  AddSceneAudio(root, SceneMusic::Game);
  Node& screen = Ui::Screen(root, "Game");

  // PENDING(shell-ui): SetAppStateOnStartCtrl in place of the next line, and TriggerPopupSequenceOnStartCtrl, both with
  // "game"; count the game start for the kit's pop-ups
  ChangeAppStateCmd::Execute("default", "game");

  // PENDING(classic): the grid and the bank

  // PENDING(session): GameEntryPoint, the score display, revive and the end screen

  // PENDING(lobby): the settings button and dialog, whose way home replaces this button
  auto& loader = root.Add<LoadSceneCtrl>();
  Ui::OnBackKey(Ui::At(Ui::IconButton(screen, "Home", "icons/home"), Anchor::TopRight, {-104, -104}))
      .OnClick(loader, [&loader] { loader.LoadScene(SceneNames::MainMenu); });
}

}  // namespace Kestrel
