// How power-ups reach the player: a reward adds to the stock, and an unlock makes one usable once the journey reaches
// its level. A reward does not look at the lock, so a locked power-up can hold stock; an unlock happens once.
#pragma once

#include "gameplay/core/powerups_events.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "prelude.h"

namespace Kestrel {

struct RewardPowerupCmd {
  // Nothing for a disabled or unknown id. A negative amount counts as none.
  static void Execute(std::string_view powerupID, int amount, PowerUpSourceType source, bool canExceedMaxOwned = false);
  // Unless it may exceed the cap, the amount is cut to what the cap leaves; above the cap that is negative.
  static void Execute(const std::shared_ptr<BasePowerupConfig>& config, int amount, PowerUpSourceType source,
                      bool canExceedMaxOwned = false);
};

struct UnlockPowerupCmd {
  static void Execute(const std::shared_ptr<BasePowerupConfig>& config);
};

struct TriggerPowerupsUnlockingCmd {
  // Unlocks, and grants what it gives on unlock, every enabled, locked power-up whose journey level is at most the
  // saga level's 1-based number plus `levelOffset`.
  static void Execute(int levelOffset);
};

}  // namespace Kestrel
