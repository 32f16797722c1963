/*
 * Loads the player's switches from storage, saves them as JSON and lets the server decide the
 * voice switch. The setters share Set, which changes one field and then saves the whole record.
 * Both server overrides read the same flag, but one goes through that saving path and the other
 * fills only the record it is given.
 */
#include "shared/services/settings_state.h"

#include "kit/core/lifecycle.h"
#include "kit/core/sdk.h"
#include "shared/content/game_server_state.h"

namespace Kestrel {
namespace {

bool ServerStartsWithVoice() {
  return GameServerState::Get().GameServerConfig.AudioConfig.GetValue().voiceOverStartsEnabled;
}

}  // namespace

void SettingsDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, musicEnabled, soundEnabled, voiceEnabled, hapticsEnabled);
}

void SettingsState::Init() {
  const std::string text = storage_.LoadData();
  // Empty text keeps the record as it stands and does not raise SettingsChanged.
  if (text.empty()) return;
  try {
    SettingsData = ParseJson<SettingsDataModel>(text, JsonFlags::Fields);
  } catch (const JsonError& error) {
    LogBadJson(storage_.GetFileName(), error);
    storage_.SetAside();
    // The defaults are held in memory only; the next Save writes them.
    SettingsData = ParseJsonOr<SettingsDataModel>(storage_.LoadDataFromResources(), "DefaultSettings");
  }
  SettingsChanged.Raise(SettingsData);
}

void SettingsState::Set(bool SettingsDataModel::* field, bool enabled) {
  Get().SettingsData.*field = enabled;
  Save();
}

void SettingsState::Save() { Get().storage_.SaveData(ToJsonText(Get().SettingsData, JsonFlags::Fields)); }

void SettingsState::SetGameServerOverride() {
  if (Corvane::SDK::Stats().FirstStartup()) SetVoiceEnabled(ServerStartsWithVoice());
}

void SettingsState::SetGameServerOverrides(SettingsDataModel& record) {
  record.voiceEnabled = ServerStartsWithVoice();
  const char* value = record.voiceEnabled ? "True" : "False";
  Log::Warning("[SettingsState.SetGameServerOverrides] Got GS value {}", value);
  Log::Warning("[SettingsState.SetGameServerOverrides] SettingsData.voiceEnabled = {0}, GS state is {0}", value);
}

}  // namespace Kestrel
