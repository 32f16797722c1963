// Pictures of blocks that sweep over the board: the celebration of an emptied board, and the opening of a game.
#pragma once

#include "prelude.h"

namespace Engine {
class ParticleSystem;
}

namespace Kestrel {

struct GridLayoutDataModel;

// Rows are separated by blanks. A letter is the initial of a colour, with p for pink and G for gold; a dot is empty.
GridLayoutDataModel BoardClearPicture(std::string_view rows, int side);
// A cell that pops in as its turn to enter comes, and shrinks away with a sparkle as it leaves.
void AddBoardClearCell(Node& cells, Vec2 position, float size, ParticleSystem& sparkles);

void BuildBoardClearCelebration(Node& screen);
// The sweep of blocks over the board as a game opens, where the game's mode allows it, and as a classic game ends.
void BuildBoardTransition(Node& screen);

}  // namespace Kestrel
