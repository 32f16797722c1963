/*
 * Connects the settings screen's switches to the saved settings and the audio manager, and runs
 * its restart and help buttons. Each row shows its stored value first and then passes every change
 * on to be saved and applied. A restart clears the session data before the scene is loaded.
 */
#include "app/services/settings_ctrl.h"

#include "app/services/support.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/session/clear_session_data.h"
#include "shared/services/haptics.h"
#include "shared/services/settings_state.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {

void SettingsToggleCtrl::InitListener(bool initialValue, std::function<void(bool)> onChanged) {
  if (!toggle) return;
  // The value is set before the subscription, so this row's callback does not save or apply it
  // again. Show must therefore be called by hand.
  toggle->SetOn(initialValue);
  Show(initialValue);
  toggle->OnValueChanged.Subscribe(*this, [this, onChanged](bool isOn) {
    Show(isOn);
    onChanged(isOn);
  });
}

void SettingsToggleCtrl::RemoveAllListeners() {
  if (toggle) toggle->OnValueChanged.Unsubscribe(*this);
}

void SettingsToggleCtrl::Show(bool isOn) {
  if (onObject) onObject->SetActive(isOn);
  if (offObject) offObject->SetActive(!isOn);
}

void SettingsCtrl::OnCreate() {
  HideLoadingCanvas();
  const auto connect = [](Handle<SettingsToggleCtrl> row, bool isOn, auto save, auto apply) {
    if (!row) return;
    // The callback outlives OnCreate, so it holds copies of the save and apply functions.
    row->InitListener(isOn, [=](bool enabled) {
      save(enabled);
      WithAudio(apply, enabled);
    });
  };
  const SettingsDataModel& data = SettingsState::Get().SettingsData;
  connect(musicToggle, data.musicEnabled, SettingsState::SetMusicEnabled, &AudioManager::SetMusicState);
  connect(soundToggle, data.soundEnabled, SettingsState::SetSoundEnabled, &AudioManager::SetSoundState);
  connect(voiceToggle, data.voiceEnabled, SettingsState::SetVoiceEnabled, &AudioManager::SetVoiceState);
  // Switching vibration on plays one haptic as a sample; switching it off has nothing to apply.
  connect(vibrationToggle, data.hapticsEnabled, SettingsState::SetVibrationEnabled, [](AudioManager& audio, bool isOn) {
    if (isOn) audio.PlayHapticAlone();
  });
  if (restartButton) restartButton->OnClick(*this, &SettingsCtrl::OnRestartClicked);
}

void SettingsCtrl::OnDestroy() {
  for (const auto& row : {musicToggle, soundToggle, voiceToggle, vibrationToggle})
    if (row) row->RemoveAllListeners();
}

Routine SettingsCtrl::HideUnsupportedVibration() {
  co_await NextFrame();
  const bool supported = HapticState::HapticsSupported();
  if (vibrationToggle && !supported && !testIgnoreHapticsAvailability) vibrationToggle->SetToggleRowActive(false);
}

void SettingsCtrl::ShowLoadingCanvas() {
  if (loadingCanvas) loadingCanvas->SetActive(true);
}

void SettingsCtrl::HideLoadingCanvas() {
  if (loadingCanvas) loadingCanvas->SetActive(false);
}

void SettingsCtrl::OnRestartClicked() {
  if (muteMusicOnRestart) WithAudio(&AudioManager::MuteMusicVolume);
  ShowLoadingCanvas();
  // The loader is copied into the callback, and the scene is loaded only from there, after the
  // session data has been dealt with.
  GetNode().GetOrAdd<ClearSessionDataCtrl>().ClearAndSetGameStartTypeToRestart([loader = loadSceneCtrl] {
    if (loader) loader->LoadScene();
  });
}

void HelpBtnCtrl::OnEnable() {
  if (Button* button = GetNode().Get<Button>()) Listen(this, button->OnClicked, &HelpBtnCtrl::OnBtnClicked);
}

void HelpBtnCtrl::OpenZendesk() {
  // The provider must be in place before support is opened.
  Corvane::ZendeskManager::Get().ZendeskDataProvider = std::make_shared<CustomZendeskDataProvider>();
  Corvane::ZendeskManager::OpenSupport();
}

}  // namespace Kestrel
