// What the shuffle and the magnet show as they work on the board: the cube of blocks that twists, and the lit columns
// with the anvil. Each builder returns the power-up's functionality, for the power-ups' controller to run.
#pragma once

#include "prelude.h"

namespace Kestrel {

class PowerupFunctionalityCtrl;
struct BoardView;

// Over the board, on the power-ups' layer.
Handle<PowerupFunctionalityCtrl> BuildShuffleEffect(Node& layer, const BoardView& board);
Handle<PowerupFunctionalityCtrl> BuildMagnetEffect(Node& layer, const BoardView& board);

}  // namespace Kestrel
