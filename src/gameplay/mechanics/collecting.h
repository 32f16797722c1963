// How the mechanics hear of what the board's cleared lines held.
#pragma once

#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/balloons/balloons.h"
#include "gameplay/mechanics/boxes/boxes.h"
#include "gameplay/mechanics/butterflies/butterflies.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/mechanics/fireworks/fireworks.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "gameplay/mechanics/gems/gems.h"
#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

struct MultiplierEvents : StaticState<MultiplierEvents> {
  Event<const Cell&> MultiplierCollected;
};

}  // namespace Kestrel
