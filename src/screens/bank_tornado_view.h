// The bank tornado's scene: the strip at the bank's height that the spinning top crosses, the layer in which the
// bank's blocks fly, and the top itself.
#pragma once

#include "prelude.h"

namespace Kestrel {

// Adds the tornado's functionality to the PowerupsCtrl on `powerups`.
void BuildBankTornado(Node& powerups);

}  // namespace Kestrel
