// The picture-puzzle screen, over the lobby: the open puzzle's window with its board, the bank of pieces under it,
// reset and back. It shows while the app state "puzzle-game" is "show".
#pragma once

#include "prelude.h"

namespace Kestrel {

// The opacity of a piece's picture while it lies on cells that are not its own.
inline constexpr float kPieceOnWrongSpotAlpha = 0.55f;

void BuildPuzzleScreen(Node& screen);

}  // namespace Kestrel
