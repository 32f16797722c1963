// The power-up that is at work in the current game.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct PowerupsGameplayState : StaticState<PowerupsGameplayState> {
  // TODO(powerups): nothing triggers a power-up yet.
  static bool IsActive([[maybe_unused]] std::string_view powerupID) { return false; }
};

// TODO(powerups): no button listens yet.
struct PowerupsEvents : StaticState<PowerupsEvents> {
  Event<bool> ForcePowerupButtonsInteractive;
};

}  // namespace Kestrel
