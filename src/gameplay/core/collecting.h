// What the multipliers on the board's cleared lines raise; each mechanic's own events are in its folder.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

struct MultiplierEvents : StaticState<MultiplierEvents> {
  Event<const Cell&> MultiplierCollected;
};

}  // namespace Kestrel
