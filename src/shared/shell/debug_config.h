// Developer switches are typed options, declared in code with a default. Game code reads them from one store, and the
// developer menu changes them through the same store.
//
//   inline const DebugOption<bool> ShowDebugNames{"ShowDebugNames", false};
//   if (config->GetValue(ShowDebugNames)) ...
#pragma once

#include "prelude.h"

namespace Engine {
class JsonMembers;
}

namespace Kestrel {

template <class T>
struct ISavedValue;

// An enumeration is held as its number.
using DebugValue = std::variant<bool, int, float, std::string>;

template <class T>
struct DebugOption {
  using Stored = std::conditional_t<std::is_enum_v<T>, int, T>;

  std::string Identifier;
  T DefaultValue{};
};

struct IReadOnlyDebugConfig {
  virtual ~IReadOnlyDebugConfig() = default;

  template <class T>
  T GetValue(const DebugOption<T>& option) {
    using Stored = DebugOption<T>::Stored;
    const DebugValue* value = GetValue(option.Identifier, Stored());
    return value ? static_cast<T>(std::get<Stored>(*value)) : option.DefaultValue;
  }
  // Null unless the store has a value of the same type as `ofType`.
  virtual const DebugValue* GetValue(const std::string& identifier, const DebugValue& ofType) = 0;

  Event<> OnUpdated;
};

struct IDebugConfig : IReadOnlyDebugConfig {
  template <class T>
  void SetValue(const DebugOption<T>& option, std::type_identity_t<T> value) {
    SetValue(option.Identifier, static_cast<DebugOption<T>::Stored>(value));
  }
  virtual void SetValue(const std::string& identifier, DebugValue value) = 0;
};

// A store that saves nothing.
class LightweightDebugConfig : public IDebugConfig {
 public:
  using IDebugConfig::GetValue, IDebugConfig::SetValue;
  const DebugValue* GetValue(const std::string& identifier, const DebugValue& ofType) override;
  void SetValue(const std::string& identifier, DebugValue value) override;

 protected:
  std::map<std::string, DebugValue> lookup_;
};

class LightweightDebugConfigBuilder {
 public:
  static LightweightDebugConfigBuilder Create() { return {}; }

  template <class T>
  LightweightDebugConfigBuilder& SetValue(const DebugOption<T>& option, std::type_identity_t<T> value) {
    config_->SetValue(option, std::move(value));
    return *this;
  }
  template <class T>
  LightweightDebugConfigBuilder& SetValues(const std::vector<DebugOption<T>>& options, const T& value) {
    for (const auto& option : options) SetValue(option, value);
    return *this;
  }
  std::shared_ptr<LightweightDebugConfig> Build() const { return config_; }

 private:
  std::shared_ptr<LightweightDebugConfig> config_ = std::make_shared<LightweightDebugConfig>();
};

// Where game code finds the store, and the trace of the game state that one of its options turns on.
struct DebugState : StaticState<DebugState> {
  // Whether the developer option `ShowGameStateLogs` is on.
  static bool IsTracing();
  // The text is built only while tracing.
  template <class... Args>
  static void LogGameState(fmt::format_string<Args...> format, Args&&... args) {
    if (IsTracing()) Trace(fmt::format(format, std::forward<Args>(args)...));
  }

  std::shared_ptr<IDebugConfig> DebugConfig;

 private:
  static void Trace(const std::string& text);
};

struct DebugConfigSave {
  struct ValueSave {
    std::string Identifier, JsonValue;

    void Members(JsonMembers& m);
  };
  std::vector<ValueSave> Values;

  void Members(JsonMembers& m);
};

// The app's store, saved at every change. A loaded value stays JSON text until its first read tells its type.
class DebugConfigSavedValue : public LightweightDebugConfig, public IStartable {
 public:
  // Without a store it keeps its values for the run.
  DebugConfigSavedValue() = default;
  explicit DebugConfigSavedValue(Container& container);

  using IDebugConfig::GetValue, IDebugConfig::SetValue;
  const DebugValue* GetValue(const std::string& identifier, const DebugValue& ofType) override;
  void SetValue(const std::string& identifier, DebugValue value) override;
  void Start() override;

  void Load(const DebugConfigSave& save);
  // Includes the loaded values that nobody has read.
  DebugConfigSave ToSave() const;

 private:
  std::map<std::string, std::string> jsonLookup_;
  std::shared_ptr<ISavedValue<DebugConfigSave>> savedValue_;
};

}  // namespace Kestrel
