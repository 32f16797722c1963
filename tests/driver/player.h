// The half of the driver that knows the game. It reads the game's state freely, but acts only through the Driver.
#pragma once

#include "tests/driver/driver.h"

namespace Kestrel {

// Adds "mode", "score", "board" and "bank".
void DescribeGame(Json& state);

}  // namespace Kestrel
