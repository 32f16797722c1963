/*
 * Three components open the developer menu or hide the way to it. The gesture one waits for the
 * server's start-up answer, arms the detector and, on its own symbol, changes the app state; the
 * button one calls the presenter directly; the third switches a node on or off. The gesture relies
 * on the remote DebugMode and the answer's debug section, while the other two ask the
 * configuration in GameServerState.
 */
#include "tools/debug/debug_menu_opening.h"

#include "kit/core/game_server.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "shared/content/game_server_state.h"
#include "shared/debug/offline_debug_state.h"
#include "shared/shell/app_state.h"
#include "shared/shell/event_hubs.h"
#include "tools/debug/debug_screen_presenter.h"

namespace Kestrel {
namespace {

bool IsDebugInstall() { return GameServerState::Get().GameServerConfig.IsDebugModeEnabled(); }

}  // namespace

bool DebugGestureCtrl::IsDebugMode(const std::optional<Corvane::DebugSettings>& debugSettings) {
  return Corvane::SDK::GameServer().DebugMode() && debugSettings.has_value();
}

void DebugGestureCtrl::OnCreate() {
  Corvane::SDK::GameServer().RegisterInitCallHandler(
      *this, [this](const Corvane::InitCallResponse& response) { OnGameServerInitCall(response); });
  // The handler above captures this component, which must therefore outlive its first scene to arm
  // the gestures on a later answer.
  GetNode().KeepAcrossScenes();
}

void DebugGestureCtrl::OnGameServerInitCall(const Corvane::InitCallResponse& response) {
  if (!IsDebugMode(response.Debug) || !debugGesturesDetector) return;
  debugGesturesDetector->DetectGestures = true;
  debugGesturesDetector->AddGestureSymbol(
      {GestureOpenDebugPopup, {Corvane::GestureDirection::UpRight, Corvane::GestureDirection::Down}});
  debugGesturesDetector->GestureSymbolDetected.Subscribe(*this, &DebugGestureCtrl::OnGestureSymbolDetected);
}

void DebugGestureCtrl::OnGestureSymbolDetected(const std::string& name) {
  if (name == GestureOpenDebugPopup) ChangeAppStateCmd::Execute("settings", "debugmenu");
}

void LoadDebugMenuController::OpenDebugMenu() {
  // Checked at the press, so a button still on screen does nothing once debug mode is off.
  if (IsDebugInstall()) DebugScreenPresenter::GetDebugScreenPresenter()->ShowMainMenu();
}

void LoadDebugMenuController::OnEnable() {
  // Paired with OnDisable: enabling the component again leaves one handler, and one press shows
  // the main page once.
  if (button) button->OnClicked.Subscribe(*this, &LoadDebugMenuController::OpenDebugMenu);
}

void LoadDebugMenuController::OnDisable() {
  if (button) button->OnClicked.Unsubscribe(*this);
}

void SetSceneObjActiveDebugCtrl::IsDebugEnabledOnValueChanged() {
  if (_target) _target->SetActive(IsDebugInstall());
}

void SetSceneObjActiveDebugCtrl::OnCreate() {
  // Applied at once, since the events below report only later changes.
  IsDebugEnabledOnValueChanged();
  Corvane::SDK::RemoteConfig().Updated.Subscribe(*this, &SetSceneObjActiveDebugCtrl::IsDebugEnabledOnValueChanged);
  NetworkEvents::Get().OnNetworkStateChanged.Subscribe(*this,
                                                       &SetSceneObjActiveDebugCtrl::IsDebugEnabledOnValueChanged);
  OfflineDebugState::Get().OnDebugEnabledChanged.Subscribe(*this,
                                                           &SetSceneObjActiveDebugCtrl::IsDebugEnabledOnValueChanged);
}

}  // namespace Kestrel
