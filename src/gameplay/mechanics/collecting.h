// How the mechanics hear of what the board's cleared lines held.
#pragma once

#include "gameplay/mechanics/balloons.h"
#include "gameplay/mechanics/boxes.h"
#include "gameplay/mechanics/butterflies.h"
#include "gameplay/mechanics/fireworks.h"
#include "gameplay/mechanics/gems.h"
#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

// TODO(mechanics): no level has a flower goal to count these towards. The command is to mark the cell's
// `hasBeenCollected`.
struct AddFlowerCollectedCmd {
  static void Execute(Cell&, int /*amount*/) {}
};

struct MultiplierEvents : StaticState<MultiplierEvents> {
  Event<const Cell&> MultiplierCollected;
};

struct AppleEvents : StaticState<AppleEvents> {
  Event<> TryCleanUpAppleGrid;
  Event<> AllApplesCollected;  // Once a game, when the last apple target is collected.
};

struct CurtainEvents : StaticState<CurtainEvents> {
  Event<const std::vector<Cell>&, ShapeColor> CurtainContributingCellsCleared;
};

}  // namespace Kestrel
