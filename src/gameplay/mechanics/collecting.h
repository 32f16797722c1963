// How the mechanics hear of what the board's cleared lines held.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

// TODO(mechanics): no level has a goal to count these towards. The gem command is to mark the cell's `gemCollected`,
// and the box command its `hasBeenCollected`.
struct AddGemsCollectedCmd {
  static void Execute(Cell&, int /*amount*/) {}
};
struct AddBalloonsCollectedCmd {
  static void Execute(Cell&, int /*amount*/) {}
};
struct AddFireworksCollectedCmd {
  static void Execute(Cell&, int /*amount*/) {}
};
struct AddBoxCollectedCmd {
  static void Execute(Cell&, int /*collectionIndex*/, int /*amount*/) {}
};
struct AddButterflyCollectedCmd {
  static void Execute(Cell&, int /*collectionIndex*/, int /*amount*/) {}
};

struct MultiplierEvents : StaticState<MultiplierEvents> {
  Event<const Cell&> MultiplierCollected;
};

}  // namespace Kestrel
