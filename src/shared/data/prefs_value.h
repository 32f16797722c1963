// One typed value in the preferences. Nothing is cached: reading an absent key stores the default, and every write is
// saved at once.
// The configuration module offers it to games; this game does not use it.
#pragma once

#include "engine/core/date_time.h"
#include "engine/io/preferences.h"
#include "prelude.h"

namespace Kestrel {

template <class T>
struct PrefsValue {
  std::string PrefsKey;
  T DefaultValue{};

  bool HasValue() const { return Preferences::HasKey(PrefsKey); }

  T Value() const {
    if (!HasValue()) SetValue(DefaultValue);
    if constexpr (std::same_as<T, bool>)
      return Preferences::GetInt(PrefsKey) == 1;
    else if constexpr (std::same_as<T, int>)
      return Preferences::GetInt(PrefsKey);
    else if constexpr (std::same_as<T, float>)
      return Preferences::GetFloat(PrefsKey);
    else if constexpr (std::same_as<T, std::string>)
      return Preferences::GetString(PrefsKey);
    else if (const auto date = DateTime::ParseExact(Preferences::GetString(PrefsKey), "O"))
      return date->ToUtc();
    else
      return DateTime::Min();
  }
  operator T() const { return Value(); }

  void SetValue(const T& value) const {
    if constexpr (std::same_as<T, bool> || std::same_as<T, int>)
      Preferences::SetInt(PrefsKey, value);
    else if constexpr (std::same_as<T, float>)
      Preferences::SetFloat(PrefsKey, value);
    else if constexpr (std::same_as<T, std::string>)
      Preferences::SetString(PrefsKey, value);
    else
      Preferences::SetString(PrefsKey, value.ToUtc().Format("O"));
    Preferences::Save();
  }
};

}  // namespace Kestrel
