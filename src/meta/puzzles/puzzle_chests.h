// What the chest-open pop-up asks of the picture puzzles: the bundle of a chest rarity's art, and whether a chest of
// theirs waits to be opened.
#pragma once

#include "meta/puzzles/chests/gacha_rewards.h"
#include "prelude.h"

namespace Kestrel {

struct HasPendingGachaResultQry {
  static bool Execute();
};

}  // namespace Kestrel
