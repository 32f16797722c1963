#include "shared/shell/debug_config.h"

#include "engine/di/lifetime_scope.h"
#include "shared/content/game_server_state.h"
#include "shared/debug/debug_options.h"
#include "shared/debug/offline_debug_state.h"
#include "shared/services/logger.h"
#include "shared/services/saved_values.h"

namespace Kestrel {

bool DebugState::IsTracing() {
  const auto& config = Get().DebugConfig;
  return config && config->GetValue(GameplayDebugCategory::ShowGameStateLogs);
}

void DebugState::Trace(const std::string& text) { ZentrioLogger::Log(text); }

const DebugValue* LightweightDebugConfig::GetValue(const std::string& identifier, const DebugValue& ofType) {
  const auto found = lookup_.find(identifier);
  return found != lookup_.end() && found->second.index() == ofType.index() ? &found->second : nullptr;
}

void LightweightDebugConfig::SetValue(const std::string& identifier, DebugValue value) {
  lookup_[identifier] = std::move(value);
  OnUpdated.Raise();
}

void DebugConfigSave::ValueSave::Members(JsonMembers& m) {
  m("identifier", Identifier);
  m("json_value", JsonValue);
}

void DebugConfigSave::Members(JsonMembers& m) { m("values", Values); }

// An option set on a debug install would act on once the install is no longer one, with no menu left to undo it. So
// it reads as its default there, and stays stored for when debug comes back.
const DebugValue* DebugConfigSavedValue::GetValue(const std::string& identifier, const DebugValue& ofType) {
  if (!GameServerState::Get().GameServerConfig.IsDebugModeEnabled()) return nullptr;
  if (const auto unread = jsonLookup_.extract(identifier)) {
    const auto parse = [&]<class T>(const T&) {
      if (auto value = ParseJsonOr<std::optional<T>>(unread.mapped(), "the debug option " + identifier))
        lookup_[identifier] = std::move(*value);
    };
    std::visit(parse, ofType);
  }
  return LightweightDebugConfig::GetValue(identifier, ofType);
}

void DebugConfigSavedValue::SetValue(const std::string& identifier, DebugValue value) {
  jsonLookup_.erase(identifier);
  lookup_[identifier] = std::move(value);
  if (savedValue_) savedValue_->Save(ToSave());
  OnUpdated.Raise();
}

DebugConfigSavedValue::DebugConfigSavedValue(Container& container)
    : savedValue_(container.Resolve<ISavedValue<DebugConfigSave>>()) {}

void DebugConfigSavedValue::Start() {
  // Static code reads the options through the developer state, which holds the store as the scope registered it: a
  // constructor cannot hand out the object that it is building.
  DebugState::Get().DebugConfig = LifetimeScope::Root().Resolve<IDebugConfig>();
  Load(*savedValue_->Value());
  // The developer-device list may set an option, so it is read once the store is in place.
  OfflineDebugState::Get();
}

void DebugConfigSavedValue::Load(const DebugConfigSave& save) {
  lookup_.clear();
  jsonLookup_.clear();
  for (const auto& [identifier, json] : save.Values)
    if (!json.empty()) jsonLookup_.try_emplace(identifier, json);
}

DebugConfigSave DebugConfigSavedValue::ToSave() const {
  DebugConfigSave save;
  for (const auto& [identifier, value] : lookup_)
    save.Values.push_back({identifier, std::visit([](const auto& typed) { return ToJsonText(typed); }, value)});
  for (const auto& [identifier, json] : jsonLookup_) save.Values.push_back({identifier, json});
  return save;
}

}  // namespace Kestrel
