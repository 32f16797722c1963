// What the power-ups register in the app's scope and in a game scene's.
#pragma once

#include "prelude.h"

namespace Kestrel {

// The providers' order here is the order of the power-ups everywhere.
struct ProjectScopePowerUpsInstaller {
  static void Install(Container& builder);
};

struct GameScopePowerUpsInstaller {
  static void Install(Container& builder);
};

}  // namespace Kestrel
