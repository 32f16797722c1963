// The celebration of an emptied board: a picture of blocks sweeps over it and bursts.
#pragma once

#include "prelude.h"

namespace Kestrel {

void BuildBoardClearCelebration(Node& screen);

}  // namespace Kestrel
