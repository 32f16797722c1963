// What a debug install shows over the lobby and the game: the board and shape overlays, the diagnostic labels and the
// debug buttons. Off a debug install they switch themselves off.
#pragma once

#include "screens/board_view.h"

namespace Kestrel {

// Over the board, which it follows on either engine, and over the bank's shapes.
void BuildGameDebugOverlay(Node& screen, const BoardView& board);
// Small outlined labels and a row of buttons, above the screen and below its pop-ups. The diagnostics fill the area
// from `topLeft` (down from the screen's top left corner) of `size`, which the screen keeps clear of what it shows.
// The labels take no pointer events.
void BuildDebugTexts(Node& screen, Vec2 topLeft, Vec2 size, bool wrap = false);

}  // namespace Kestrel
