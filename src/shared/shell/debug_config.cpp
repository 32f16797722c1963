#include "shared/shell/debug_config.h"

#include "engine/di/lifetime_scope.h"
#include "shared/debug/debug_options.h"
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

const DebugValue* DebugConfigSavedValue::GetValue(const std::string& identifier, const DebugValue& ofType) {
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

void DebugConfigSavedValue::Start() {
  DebugState::Get().DebugConfig = LifetimeScope::Root().Resolve<IDebugConfig>();
  savedValue_ = LifetimeScope::Root().Resolve<ISavedValueFactory>()->Create<DebugConfigSave>("DebugConfig");
  Load(*savedValue_->Value());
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
