// How the mechanics hear of what the board's cleared lines held.
#pragma once

#include "gameplay/mechanics/apples.h"
#include "gameplay/mechanics/balloons.h"
#include "gameplay/mechanics/boxes.h"
#include "gameplay/mechanics/butterflies.h"
#include "gameplay/mechanics/curtains.h"
#include "gameplay/mechanics/fireworks.h"
#include "gameplay/mechanics/flowers.h"
#include "gameplay/mechanics/gems.h"
#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

struct MultiplierEvents : StaticState<MultiplierEvents> {
  Event<const Cell&> MultiplierCollected;
};

}  // namespace Kestrel
