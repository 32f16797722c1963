// The settings screen: four switches that act at once and are saved at once, a restart of the game, and help.
#pragma once

#include "engine/ui/controls.h"
#include "prelude.h"

namespace Kestrel {

class LoadSceneCtrl;

// One row of the screen.
class SettingsToggleCtrl : public Component {
 public:
  Handle<Toggle> toggle;
  Handle<Node> onObject, offObject;  // Optional.

  // Showing the initial value does not count as a change.
  void InitListener(bool initialValue, std::function<void(bool)> onChanged);
  void RemoveAllListeners();
  void SetToggleRowActive(bool active) { GetNode().SetActive(active); }

 private:
  void Show(bool isOn);
};

// Its rows reach the scene's AudioManager themselves, so the screen has nothing more to connect.
class SettingsCtrl : public Component {
 public:
  // A screen may leave out any of these.
  Handle<SettingsToggleCtrl> musicToggle, soundToggle, voiceToggle, vibrationToggle;
  Handle<Button> restartButton;
  Handle<LoadSceneCtrl> loadSceneCtrl;
  Handle<Node> loadingCanvas;
  bool testIgnoreHapticsAvailability = false;
  bool muteMusicOnRestart = true;

  void ShowLoadingCanvas();
  void HideLoadingCanvas();
  void OnRestartClicked();

 protected:
  void OnCreate() override;
  void OnStart() override { HideUnsupportedVibration(); }
  void OnDestroy() override;

 private:
  Routine HideUnsupportedVibration();
};

// On a button's node: opens customer support.
class HelpBtnCtrl : public Component {
 public:
  void OnBtnClicked() { OpenZendesk(); }

 protected:
  void OnEnable() override;

 private:
  void OpenZendesk();
};

}  // namespace Kestrel
