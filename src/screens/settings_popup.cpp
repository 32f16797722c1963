#include "screens/settings_popup.h"

#include "app/services/review_us.h"
#include "app/services/screen_analytics.h"
#include "app/services/settings_ctrl.h"
#include "gameplay/core/game_states.h"
#include "meta/puzzles/ui/settings_breadcrumbs.h"
#include "screens/theme/widgets.h"
#include "shared/services/settings_state.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"
#include "tools/debug/debug_menu_opening.h"

namespace Kestrel {
namespace {

constexpr const char* kState = SettingsState::SettingsUiStateKey;

Handle<SettingsToggleCtrl> Row(Node& content, std::string name, std::string_view icon) {
  Toggle& toggle = Ui::ToggleRow(content, name, Term("Settings/" + name), icon);
  auto& row = toggle.GetNode().Add<SettingsToggleCtrl>();
  row.toggle = toggle;
  return row;
}

}  // namespace

void BuildSettings(Node& screen, SettingsPlace place) {
  Button& gear = Ui::At(Ui::IconButton(screen, "Settings", "icons/gear"), Anchor::TopRight, {-104, -104});
  gear.OnClick(gear, [] { ChangeAppStateCmd::Execute(AppState::DefaultContent, kState); });
  // In a game the back key leads home through the settings.
  if (place == SettingsPlace::Game) Ui::OnBackKey(gear);

  const Ui::DialogParts dialog = Ui::Dialog(screen, "SettingsDialog", Term("Settings/Title"));
  dialog.root.SetActive(false);
  auto& analytics = dialog.root.Add<TriggerSettingsAnalyticsEventCtrl>();
  AppState::Subscribe(AppState::DefaultContent, dialog.root, [&root = dialog.root, &analytics] {
    const bool open = AppState::GetState("") == kState;
    if (open == root.IsActiveSelf()) return;
    root.SetActive(open);
    open ? analytics.GenerateOpenEvent() : analytics.GenerateCloseEvent();
  });
  Ui::CloseButton(dialog).OnClick(dialog.root, [] {
    if (AppState::GetState("") == kState) ChangeAppStateCmd::Execute(AppState::DefaultContent, AppState::BackStateName);
  });

  // Created with the dialog's node, which is inactive until the dialog first opens and so reads the record then.
  auto& settings = dialog.root.Add<SettingsCtrl>();
  settings.musicToggle = Row(dialog.content, "Music", "icons/music");
  settings.soundToggle = Row(dialog.content, "Sound", "icons/sound");
  settings.voiceToggle = Row(dialog.content, "Voice", "icons/voice");
  settings.vibrationToggle = Row(dialog.content, "Vibration", "icons/vibration");

  Node& actions = Ui::Strip(dialog.content, "Actions", 40);
  analytics.tglMusic = settings.musicToggle->toggle;
  analytics.tglSound = settings.soundToggle->toggle;
  analytics.tglVoice = settings.voiceToggle->toggle;
  analytics.tglVibration = settings.vibrationToggle->toggle;

  Button& help = Ui::IconButton(actions, "Help", "icons/help");
  help.GetNode().Add<HelpBtnCtrl>();
  analytics.btnHelp = help;
  // Shown only where the rating prompt's configuration asks for it.
  Button& review = Ui::IconButton(actions, "RateUs", "icons/star").OnClick(actions, [] {
    ChangeAppStateCmd::Execute(ReviewUsState::AppContext, ReviewUsState::ShowState);
  });
  review.GetNode().Add<ReviewBtnVisibilityHandlerCtrl>().reviewBtnObj = review.GetNode();
  analytics.btnReview = review;
  // The road into the developer menu offline, where no gesture is set up.
  Button& debugMenu = Ui::IconButton(actions, "DebugMenu", "icons/document");
  debugMenu.GetNode().Add<LoadDebugMenuController>().button = debugMenu;
  actions.Add<SetSceneObjActiveDebugCtrl>()._target = debugMenu.GetNode();
  if (place == SettingsPlace::Game) {
    auto& loader = dialog.root.Add<LoadSceneCtrl>();
    // The tutorial's rounds cannot be played again, so it offers no restart.
    if (GameStates::Get().GameMode() != GameModes::Tutorial) {
      settings.restartButton = analytics.btnRestart = Ui::IconButton(actions, "Restart", "icons/restart");
      settings.loadSceneCtrl = dialog.root.Add<LoadSceneCtrl>();
      settings.loadSceneCtrl->sceneNameToLoad = SceneNames::Game;
    }
    auto& discontinue = dialog.root.Add<TriggerGameDiscontinueEventCtrl>();
    Button& home = Ui::IconButton(actions, "Home", "icons/home").OnClick(loader, [&loader, &discontinue] {
      discontinue.TriggerEvent();
      loader.LoadScene(SceneNames::MainMenu);
    });
    analytics.btnHome = home;
    // On the gear, which starts with the scene; the dialog's node waits for its first opening.
    auto& dots = gear.GetNode().Add<IQPuzzleSettingsCollectionNotificationCtrl>();
    dots.settingsNotification = Ui::RedDot(gear.GetNode()).SetActive(false);
    dots.homeButtonNotification = Ui::RedDot(home.GetNode()).SetActive(false);
  }
  Node& spinner = Ui::Spinner(dialog.root, "Restarting");
  settings.loadingCanvas = spinner;
}

}  // namespace Kestrel
