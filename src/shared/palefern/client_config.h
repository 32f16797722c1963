// Versioned settings files: loaded when first used, and written when the app quits. A file that cannot be read, or is
// of another version, silently gives the defaults.
// The library offers this to games; this game does not call it.
#pragma once

#include "engine/json/mapping.h"
#include "engine/scene/app.h"
#include "prelude.h"

namespace Palefern {

struct SettingsBase {
  int Version = 0;
};

// The half of ConfigBase that does not depend on the record.
class ConfigFile {
 public:
  virtual ~ConfigFile() = default;
  virtual int CurrentVersion() const = 0;
  virtual std::string Filename() const = 0;

 protected:
  std::string Read() const;
  void Write(const Json& settings) const;
};

// T1 is the deriving class, and T2 its record, a SettingsBase.
template <class T1, class T2>
class ConfigBase : public StaticState<T1>, public ConfigFile {
 public:
  static T2& Settings() { return T1::Get().settings_; }

  void Init() {
    AppEvents::Get().OnQuit.Subscribe(*this, [this] {
      settings_.Version = CurrentVersion();
      Write(ToJson(settings_));
    });
    const T2 stored = Json::TryParse(Read()).value_or(nullptr).Or(T2());
    if (stored.Version == CurrentVersion()) settings_ = stored;
  }

 private:
  T2 settings_;
};

struct ClientSettings : SettingsBase {
  std::string AccessCodeKey, Password;  // Read from the file, but never written to it.
  std::string EmailAddress, Nickname, RegionCode;
  float GlobalVolume = 0.8f, MusicVolume = 0.6f, UserInterfaceVolume = 0.2f;

  void Members(JsonMembers& m);
};

struct ClientConfig : ConfigBase<ClientConfig, ClientSettings> {
  int CurrentVersion() const override { return 1; }
  std::string Filename() const override { return "ClientConfig.json"; }
};

}  // namespace Palefern
