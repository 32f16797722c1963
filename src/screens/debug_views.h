// What a debug install shows over the lobby and the game: the board and shape overlays, the diagnostic labels and the
// debug buttons. Off a debug install they switch themselves off.
#pragma once

#include "screens/board_view.h"
#include "shared/palefern/canvas_layers.h"

namespace Kestrel {

// Over the board, which it follows on either engine, and over the bank's shapes.
void BuildGameDebugOverlay(Node& screen, const BoardView& board);
// Outlined labels at the type's least size and a row of buttons, folded into a tab, on that layer of the screen's
// canvases: above what the screen shows and below its pop-ups and the screens that cover it. Gives the column over the
// buttons where the screen's features add rows of developer buttons of their own.
Node& BuildDebugTexts(Node& screen, Palefern::CanvasLayer layer);

}  // namespace Kestrel
