// What the mechanics of the level in play have collected: one state for each kind that a goal counts.
#pragma once

#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/balloons/balloons.h"
#include "gameplay/mechanics/boxes/boxes.h"
#include "gameplay/mechanics/butterflies/butterflies.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/mechanics/fireworks/fireworks.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "gameplay/mechanics/gems/gems.h"
