// Fills GameServerState's settings: at every start from the cached remote configuration or else the built-in file, and
// again when the server's values arrive. A record that is absent or does not convert leaves its setting as it is.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct HandleGameSettingsCmd {
  static void Execute();
};

struct HandleGameSettingsOfflineCmd {
  static void Execute();
  static void HandleOfflineModeInvHandConfig();
};

// Gives the kit its first list of asset bundles, and makes it forget the bundles of another platform.
struct SaveResourcesToPersistentDataCmd {
  static void Execute();
};

}  // namespace Kestrel
