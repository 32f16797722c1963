// The power-ups in a journey game: the bar of buttons below the bank, the popup that presents an unlocked power-up,
// the icons that a video's grant flies to its button, the message when no video can be had, and what each power-up
// does to the board.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct BoardView;

void BuildPowerups(Node& screen, const BoardView& board);

}  // namespace Kestrel
