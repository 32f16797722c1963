// The power-ups in a journey game: the bar of buttons below the bank, the popup that presents an unlocked power-up,
// the icons that a video's grant flies to its button, and the message when no video can be had.
#pragma once

#include "prelude.h"

namespace Kestrel {

void BuildPowerups(Node& screen);

}  // namespace Kestrel
