// The hints that suggest a power-up during a journey game.
#pragma once

#include "prelude.h"

namespace Kestrel {

// TODO(powerups): the hint manager that the game scope registers; until then no hint is ever active.
struct IPowerupHintsManager {
  virtual ~IPowerupHintsManager() = default;
  // Whether a hint of that power-up is on its button now.
  virtual bool IsHintActive(std::string_view powerupID) const = 0;
};

}  // namespace Kestrel
