// The looks of the curtains, flowers, vines and seeds on the board.
#pragma once

#include "prelude.h"

namespace Kestrel {

class CurtainSpawnCtrl;
class FlowerSpawnCtrl;
class GridCtrl;

// Vines lie under the blocks, flowers over them, curtains over both and seeds over all.
void AddMechanicViews(Node& board, const GridCtrl& grid, FlowerSpawnCtrl& flowers, CurtainSpawnCtrl& curtains);

}  // namespace Kestrel
