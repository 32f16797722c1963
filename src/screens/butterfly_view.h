// The butterflies of a journey board: how one looks, flaps and trails, and the marker on the cell it makes for.
#pragma once

#include "prelude.h"

namespace Kestrel {

class BaseSpecialMechanicSpawnCtrl;

// Over the board's other mechanics; their landing markers go where the board's spawners put their views.
BaseSpecialMechanicSpawnCtrl& AddButterflies(Node& board);
Node& BuildButterfly(Node& parent);

}  // namespace Kestrel
