/*
 * Looks up keys in layered JSON and moves fetched values into the server's layer. The scalar
 * getters share one lookup that turns a failure into null, on which they fall back to the caller's
 * default, while record reads use Find directly. Fetched values wait in fetched_ until
 * ApplyFetchedValues puts them in place, saves them, completes the fetching task and only then
 * tells the listeners.
 */
#include "kit/core/remote_config.h"

#include "engine/core/bytes.h"
#include "engine/io/files.h"
#include "kit/analytics/analytics.h"
#include "kit/core/sdk.h"
#include "kit/core/storage.h"

namespace Corvane {

IDefaultValuesProvider ResourcesDefaultValuesProvider(std::string path) {
  return [path] { return JSON::DeserializeFromResources<JsonObject>(path, {}, true); };
}
IDefaultValuesProvider StringDefaultValuesProvider(std::string json) {
  return [json] { return ParseJson<JsonObject>(json); };
}
IDefaultValuesProvider DictionaryDefaultValuesProvider(JsonObject values) {
  return [values] { return values; };
}

void RemoteConfig::LoadLayers() {
  // Each layer is loaded once. If the server's values were applied before the first read, that
  // layer is already filled and the older cache does not overwrite them.
  if (!defaults_) defaults_ = DefaultValuesProvider();
  if (!downloaded_) downloaded_ = SimpleStorage::Instance().Load<JsonObject>(SimpleStorageKey);
}

const Json* RemoteConfig::Find(std::string_view key) {
  LoadLayers();
  const std::vector<std::string> path = Split(key, "/");
  // For "debug/log_level", a layer that has "debug" but no "log_level" ends in null, and the next
  // layer is tried. An object found in an upper layer is returned as it is and not merged with
  // those below.
  for (const Json* value : {&overrides_, &*downloaded_, &*defaults_}) {
    for (const std::string& name : path) {
      // A plain value in the middle of a path ends the whole search: the lower layers are not
      // tried.
      if (!value->IsNull() && !value->IsObject()) throw JsonShapeError(fmt::format("\"{}\" is in no object", name));
      value = &(*value)[name];
    }
    if (!value->IsNull()) return value;
  }
  return nullptr;
}

const Json& RemoteConfig::Scalar(std::string_view key) {
  // Static, because callers get a reference that must outlive this call.
  static const Json kNothing;
  try {
    const Json* value = Find(key);
    return value && !value->IsObject() && !value->IsArray() ? *value : kNothing;
  } catch (const JsonError&) {
    return kNothing;
  }
}

bool RemoteConfig::GetBool(std::string_view key, bool defaultValue) {
  const Json& value = Scalar(key);
  return value.IsString() ? ParseBool(value.ToString()).value_or(defaultValue) : value.Or(defaultValue);
}
int RemoteConfig::GetInt(std::string_view key, int defaultValue) { return Scalar(key).Or(defaultValue); }
std::int64_t RemoteConfig::GetLong(std::string_view key, std::int64_t defaultValue) {
  return Scalar(key).Or(defaultValue);
}
float RemoteConfig::GetFloat(std::string_view key, float defaultValue) { return Scalar(key).Or(defaultValue); }

std::string RemoteConfig::GetString(std::string_view key, std::string_view defaultValue) {
  const Json& value = Scalar(key);
  return value.IsString() || Contains(key, "/") ? value.Or(std::string(defaultValue)) : std::string(defaultValue);
}

void RemoteConfig::LogUnreadable(std::string_view key) {
  SDK::Logger().Error("[CRVSDK][RemoteConfig] Failed to deserialize json object for key \"{}\"", key);
  SDK::Logger().Exception();
}

void RemoteConfig::NewValuesFetched(std::optional<JsonObject> values) {
  // An empty result also drops values that were fetched earlier but not yet applied. Fetched is
  // raised in that case too.
  fetched_ = std::move(values);
  if (AutoApplyFetchedValues) ApplyFetchedValues();
  Fetched.Raise();
}

void RemoteConfig::ApplyFetchedValues() {
  if (!fetched_) return;
  // Emptying fetched_ makes a second call without a new fetch return early, with no second save or
  // event.
  downloaded_ = *std::exchange(fetched_, std::nullopt);
  SaveCache();
  applied_.SetResult(true);
  Updated.RaiseGuarded();
}

// Without the cache the values still hold for this run, so a failure must not keep them from the listeners.
void RemoteConfig::SaveCache() try {
  const SimpleStorage& storage = SimpleStorage::Instance();
  storage.Save(SimpleStorageKey, *downloaded_);
  // Read back from the file, so that the hash describes what was stored and not what was meant to
  // be.
  const auto stored = Files::Read(storage.FilePathForKey(SimpleStorageKey));
  SDK::Analytics().LogEvent("RemoteConfigSaved", JsonObject{{"hash", stored ? ToHex(Sha256(*stored)) : "none"}});
} catch (const FileError& error) {
  SDK::Logger().Error("[CRVSDK][RemoteConfig] Failed to save the cache: {}", error.what());
}

// Parsing comes before the assignment, so text that is rejected leaves the earlier overrides in
// place.
void RemoteConfig::SetLocalOverrides(std::string_view json) { overrides_ = ParseJson<JsonObject>(json); }

}  // namespace Corvane
