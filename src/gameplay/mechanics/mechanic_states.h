// What the mechanics of the level in play have collected: one state for each kind that a goal counts.
#pragma once

#include "gameplay/mechanics/apples.h"
#include "gameplay/mechanics/balloons.h"
#include "gameplay/mechanics/boxes.h"
#include "gameplay/mechanics/butterflies.h"
#include "gameplay/mechanics/curtains.h"
#include "gameplay/mechanics/fireworks.h"
#include "gameplay/mechanics/flowers.h"
#include "gameplay/mechanics/gems.h"
