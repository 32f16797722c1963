// Pictures of blocks that sweep over the board: the celebration of an emptied board, and the opening of a game.
#pragma once

#include "prelude.h"

namespace Kestrel {

void BuildBoardClearCelebration(Node& screen);
// The sweep of blocks over the board as a game opens, where the game's mode allows it, and as a classic game ends.
void BuildBoardTransition(Node& screen);

}  // namespace Kestrel
