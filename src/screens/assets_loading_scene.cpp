/*
 * Builds the loading scene's nodes on root and then leaves the work to AssetBundleProgressCtrl,
 * which gets the bar, a LoadSceneCtrl and the names of the scenes to go on to. The status line and
 * the bar hang under one group that fades in.
 */
#include "app/startup/asset_bundle_progress.h"
#include "meta/lobby/tutorial/ftue_video.h"
#include "screens/scene_audio.h"
#include "screens/scene_builders.h"
#include "screens/theme/widgets.h"
#include "screens/title_card.h"
#include "shared/content/game_server_state.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {

void BuildAssetsLoadingScene(Node& root) {
  AddSceneAudio(root, SceneMusic::None);
  Node& screen = BuildTitleCard(root, "AssetsLoading", false);

  // Most starts have nothing to wait for, and leave before the bar appears.
  Node& waiting = Ui::FadeIn(screen.AddChild("Waiting").Place({0, -200}, {}), 0.25f);
  Ui::At(Ui::Label(waiting, "Status", Term("Loading/Wait"), Theme::kQuiet), Anchor::Center, {0, -90});

  auto& progress = root.Add<AssetBundleProgressCtrl>();
  progress.progressSlider = Ui::Bar(waiting, "Progress");
  progress.loadSceneCtrl = root.Add<LoadSceneCtrl>();
  progress.mainMenu = SceneNames::MainMenu;
  // The tutorial and normal play share one scene.
  progress.tutorialSceneName = progress.gameplaySceneName = SceneNames::Game;
  root.Add<DownloadAndCacheFtueVideoCtrl>();

  // Outside debug mode txtLoadingProgress stays at its default. The text hangs on screen, not
  // waiting, so it does not fade in with the bar.
  if (GameServerState::Get().GameServerConfig.IsDebugModeEnabled())
    progress.txtLoadingProgress =
        Ui::At(Ui::Paragraph(screen, "Downloads", "", Theme::kQuiet.Sized(26)), Anchor::Bottom, {0, 330});
}

}  // namespace Kestrel
