/*
 * Copies configuration records into the observable settings of GameServerState, from the kit's
 * remote configuration or from a built-in JSON file. Both sources offer the same Get and GetBool,
 * so one template applies the settings they share, and the remote command then adds those that
 * only it reads. A separate command prepares the kit's stored bundle files, and InitGameServerCtrl
 * runs it before the kit is started.
 */
#include "app/startup/game_settings_cmds.h"

#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "kit/bundles/asset_bundle_manager.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "kit/core/storage.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/game_server_state.h"
#include "shared/data/server_records.h"
#include "shared/services/logger.h"
#include "shared/services/settings_state.h"

namespace Kestrel {
namespace {

using Corvane::SimpleStorage;

// The built-in file, read as the remote configuration is.
struct BuiltInSettings {
  // Must keep the same shape as the remote configuration's Get, since Take calls either one. The
  // fallback is an empty optional, which tells Take that there is nothing to set.
  template <class T>
  std::optional<T> Get(std::string_view key) const {
    return values[key].Or(std::optional<T>());
  }
  bool GetBool(std::string_view key, bool fallback) const { return values[key].Or(fallback); }

  Json values;
};

// The setting's own type decides what the record is converted to. The result says whether a value
// was found, so a caller can tie a further step to a record that really came.
template <class T>
bool Take(auto& source, std::string_view key, Palefern::GenericObservable<T>& setting) {
  const std::optional<T> value = source.template Get<T>(key);
  if (value) setting.SetValue(*value);
  return value.has_value();
}

// The settings that both sources have.
void ApplyCommonSettings(auto& source, std::string version) {
  GameSettingsDataModel& settings = GameServerState::Get().GameServerConfig;
  settings.Version.SetValue(std::move(version));
  // Unlike the records below, these two flags are written on every call: a missing key turns daily
  // mode off and tutorial mode on, even if an earlier source had said otherwise.
  settings.IsDailyModeActive.SetValue(source.GetBool("mode.daily.active", false));
  settings.IsTutorialModeActive.SetValue(source.GetBool("mode.tutorial.active", true));
  Take(source, "scoreStreakMechanic", settings.ScoreStreakMechanicData);
  // The override is marked only when an audio record was found; without one, the player's settings
  // state is not touched.
  if (Take(source, "audioConfig", settings.AudioConfig)) SettingsState::Get().SetGameServerOverride();
  Take(source, "sagaConfig", settings.SagaConfig);
  // The difficulty state keeps its own copy of this record, so it is refreshed whenever the
  // setting is. Changing only one of the two would let them differ.
  if (Take(source, "invHandDdaClassicConfig", settings.InvHandDdaClassicConfig))
    InvisibleHandConfigState::Get().ClassicDdaConfig = settings.InvHandDdaClassicConfig.GetValue();
}

// A missing file is logged and comes back as empty text, so callers need one test for both a
// missing and a blank file.
std::string BuiltInText(const std::string& name) {
  const auto text = Resources::Text(name);
  if (!text) ZentrioLogger::LogError("[JQ][HandleGameSettingsCmd][HandleOfflineMode] -> Cant find Resources/" + name);
  return text.value_or("");
}

void RemoveIncorrectBundles(const std::string& platform) {
  using Manifests = Corvane::AssetBundleManifestManager;
  try {
    const auto text = Files::ReadText(SimpleStorage::Instance().FilePathForKey(Manifests::StorageKey));
    if (!text) return;
    // Walks its own parse of the stored text, so clearing entries in the manager does not disturb
    // the loop.
    for (const auto& [url, manifest] : ParseJson<CrvManifestCacheDataModel>(*text).value) {
      // Only addresses with an /AssetBundles/ folder are judged. The slashes make the platform
      // match a whole folder name: for "Android", a path with /AssetBundles/Android/ stays and one
      // with /AssetBundles/iOS/ is cleared.
      if (!Contains(url, "/AssetBundles/") || Contains(url, "/" + platform + "/")) continue;
      Manifests::ClearManifestData(url);
      ZentrioLogger::Log("[QAV-2660-19] Removing: " + url);
    }
  } catch (const std::runtime_error& error) {
    ZentrioLogger::LogError(
        fmt::format("[JQ][SaveResourcesToPersistentDataCmd][HasIncorrectBundlesAndRemove] -> {}", error.what()));
  }
}

void CopyBuiltInBundleList(const std::string& platform) {
  try {
    const Files::Path stored = SimpleStorage::Instance().FilePathForKey(Corvane::AssetBundleManager::ConfigStorageKey);
    // A list that is already stored wins, so the built-in one cannot overwrite a newer one.
    if (Files::Exists(stored)) return;
    const auto text = Resources::Text("OfflineData/asset_bundle_config-" + platform);
    if (!text)
      return ZentrioLogger::LogError("[JQ][SaveResourcesToPersistentDataCmd][SaveResourcesFileToPersistentStorage]");
    // The folder has to exist before the write, which may not be so on a first run. Blank text
    // writes no file, so the next start tries again.
    Files::CreateFolder(stored.parent_path());
    if (!text->empty()) Files::Write(stored, *text);
  } catch (const FileError& error) {
    ZentrioLogger::LogError(fmt::format(" -> {}", error.what()), LogContext::SaveResourcesToPersistentDataCmd);
  }
}

}  // namespace

void HandleGameSettingsCmd::Execute() {
  Corvane::RemoteConfig& remote = Corvane::SDK::RemoteConfig();
  GameSettingsDataModel& settings = GameServerState::Get().GameServerConfig;
  ApplyCommonSettings(remote, remote.GetString("version"));
  // This and the two records below are read from the remote configuration only; the built-in route
  // leaves them as they are.
  settings.ScreenNeverSleepEnabled.SetValue(remote.GetBool("screenNeverSleepEnabled"));
  Take(remote, "journeyDifficultyTagConfig", settings.JourneyDifficultyTag);
  Take(remote, "journeys", settings.JourneyInvisibleHandOverrides);
}

void HandleGameSettingsOfflineCmd::Execute() {
  // The mere presence of the cached file decides. The values are then read through the kit's
  // remote configuration, and the built-in file is not opened.
  if (Files::Exists(SimpleStorage::Instance().FilePathForKey(Corvane::RemoteConfig::SimpleStorageKey))) {
    GameStates::Get().GsLoadedType = ConfigLoadedTypes::PersistentFiles;
    return HandleGameSettingsCmd::Execute();
  }
  const std::string text = BuiltInText("OfflineData/GameServerSettings");
  // With no built-in text the settings and GsLoadedType both stay as they were; the type is set to
  // Resources only after the values have been applied.
  if (text.empty()) return;
  const BuiltInSettings builtIn{Json::Parse(text)};
  ApplyCommonSettings(builtIn, "Load from Resources");
  GameStates::Get().GsLoadedType = ConfigLoadedTypes::Resources;
}

// Apart from Execute, so the built-in classic difficulty is installed whichever source the
// settings came from.
void HandleGameSettingsOfflineCmd::HandleOfflineModeInvHandConfig() {
  const std::string json = BuiltInText("OfflineData/ClassicInvHand");
  if (!json.empty()) InvisibleHandConfigState::SetInvisibleHandClassicJson(json, true);
}

void SaveResourcesToPersistentDataCmd::Execute() {
  const std::string platform = GetPlatformStringQry::Execute();
  ZentrioLogger::Log("[QAV-2660][SaveResourcesToPersistentDataCmd] -> platform: " + platform);
  RemoveIncorrectBundles(platform);
  CopyBuiltInBundleList(platform);
}

}  // namespace Kestrel
