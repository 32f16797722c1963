// The player's four switches: loaded on first use, and written back at every change.
#pragma once

#include "prelude.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

struct SettingsDataModel {
  bool musicEnabled = true, soundEnabled = true, voiceEnabled = true, hapticsEnabled = true;

  void Members(JsonMembers& m);
};

class SettingsState : public StaticState<SettingsState> {
 public:
  // The app state in which the settings screen shows.
  static constexpr const char* SettingsUiStateKey = "settings";

  SettingsDataModel SettingsData;
  // Raised when the record has been loaded; the setters do not raise it.
  Event<const SettingsDataModel&> SettingsChanged;

  void Init();

  static void SetMusicEnabled(bool enabled) { Set(&SettingsDataModel::musicEnabled, enabled); }
  static void SetSoundEnabled(bool enabled) { Set(&SettingsDataModel::soundEnabled, enabled); }
  static void SetVoiceEnabled(bool enabled) { Set(&SettingsDataModel::voiceEnabled, enabled); }
  static void SetVibrationEnabled(bool enabled) { Set(&SettingsDataModel::hapticsEnabled, enabled); }
  static void Save();

  // On the very first start only, lets the game server choose whether the voice is on.
  static void SetGameServerOverride();
  // The settings' server overrides; this game's server sends no settings, so nothing calls it.
  // Copies the server's choice into the record, and saves nothing.
  static void SetGameServerOverrides(SettingsDataModel& record);

 private:
  static void Set(bool SettingsDataModel::* field, bool enabled);

  Palefern::PersistentStorageWithResourcesService storage_{"", "user-settings.json", "Data", "DefaultSettings"};
};

}  // namespace Kestrel
