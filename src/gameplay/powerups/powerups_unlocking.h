// Power-ups that the journey hands out as the player reaches their levels.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct TriggerPowerupsUnlockingCmd {
  // Unlocks every enabled, locked power-up whose journey level is at most the saga level + 1 + `levelOffset`.
  static void Execute(int levelOffset);
};

}  // namespace Kestrel
