// The bank tornado's scene: the strip at the bank's height that the spinning top crosses, the layer in which the
// bank's blocks fly, and the top itself.
#pragma once

#include "prelude.h"

namespace Kestrel {

class PowerupFunctionalityCtrl;

// The tornado's functionality, for the PowerupsCtrl on `powerups`.
Handle<PowerupFunctionalityCtrl> BuildBankTornado(Node& powerups);

}  // namespace Kestrel
