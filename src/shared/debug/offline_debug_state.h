// Whether this device is one of the developers' while the game is offline. The shipped list decides it once a run,
// after the developer options' store is in place; turning it off lasts until the next start. Each change of the
// switch is recorded in the game settings and announced, so that what shows only on debug installs follows it.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct IDFVsContainer {
  std::string name;
  std::optional<std::vector<std::string>> values;

  void Members(JsonMembers& m);
};

struct OfflineIdfvsContainerAsset {
  std::optional<std::vector<IDFVsContainer>> containers;

  bool Contains(std::string_view value) const;
  void Members(JsonMembers& m);
};

struct OfflineDebugState : StaticState<OfflineDebugState> {
  void Init();

  static bool IsOfflineDebugEnabled() { return Get()._debugEnabled; }
  // The shipped list of developer devices, once read; none when the game ships without it.
  static const std::optional<OfflineIdfvsContainerAsset>& OfflineDebugIDFVsContainer() {
    return Get()._offlineDebugIDFVsContainer;
  }
  static void LoadOfflineDebugIDFVs();
  static void DisableOfflineDebug() { SetDebugEnabled(false); }

  Event<> OnDebugEnabledChanged;

 private:
  static void SetDebugEnabled(bool enabled);

  std::optional<OfflineIdfvsContainerAsset> _offlineDebugIDFVsContainer;
  bool _debugEnabled = false;
};

}  // namespace Kestrel
