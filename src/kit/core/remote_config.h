// The settings that the game server sends at start-up. A key is a path such as "debug/log_level", and is answered by
// the first of three layers that has all of it: local overrides, the server's values (cached between runs), and the
// shipped resource "RemoteConfig". No getter throws: what is missing or of the wrong kind gives the default.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "prelude.h"

namespace Corvane {

using IDefaultValuesProvider = std::function<JsonObject()>;
// A missing or unreadable resource gives no defaults.
IDefaultValuesProvider ResourcesDefaultValuesProvider(std::string path);
IDefaultValuesProvider StringDefaultValuesProvider(std::string json);
IDefaultValuesProvider DictionaryDefaultValuesProvider(JsonObject values);

class RemoteConfig : public Object {
 public:
  static constexpr std::string_view SimpleStorageKey = "CRVAnalytics/remote_config";

  // A record or any other mappable value. One that does not convert is logged.
  template <class T>
  std::optional<T> Get(std::string_view key) {
    try {
      if (const Json* value = Find(key)) return FromJson<T>(*value);
    } catch (const JsonError&) {
      LogUnreadable(key);
    }
    return std::nullopt;
  }
  bool GetBool(std::string_view key, bool defaultValue = false);
  int GetInt(std::string_view key, int defaultValue = 0);
  std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0);
  // A nested number or bool is spelled out; a top-level one gives the default.
  std::string GetString(std::string_view key, std::string_view defaultValue = "");

  void NewValuesFetched(std::optional<JsonObject> values);
  // The fetched values replace the server's earlier ones whole.
  void ApplyFetchedValues();
  // Completes at the first apply, so never in a run without a server.
  Task<bool> FetchingTask() const { return applied_.GetTask(); }
  // Throws JsonError unless the text is an object. Raises no event.
  void SetLocalOverrides(std::string_view json);

  Event<> Fetched, Updated;
  bool AutoApplyFetchedValues = true;
  // Asked once, at the first read.
  IDefaultValuesProvider DefaultValuesProvider = ResourcesDefaultValuesProvider("RemoteConfig");

 private:
  void LoadLayers();
  // Throws when the path leads into something that is no object.
  const Json* Find(std::string_view key);
  // Null in place of any failure.
  const Json& Scalar(std::string_view key);
  void SaveCache();
  static void LogUnreadable(std::string_view key);

  std::optional<Json> defaults_, downloaded_;
  Json overrides_;
  std::optional<JsonObject> fetched_;
  CompletionSource<bool> applied_;
};

using IRemoteConfig = RemoteConfig;
using IAdvancedRemoteConfig = RemoteConfig;

}  // namespace Corvane
