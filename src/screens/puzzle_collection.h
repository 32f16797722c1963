// The picture puzzles in the lobby: the puzzle button with its dot, the collection that it opens over the lobby (the
// grand prizes' row over the grid of cards, shown while the app state "iq-puzzle-collection" is "show"), and the
// pieces that fly to the button after a chest and to the grand prize's card after a finished puzzle.
#pragma once

#include "prelude.h"

namespace Kestrel {

Button& BuildPuzzleButton(Node& parent);
void BuildPuzzleCollection(Node& screen);
void BuildPuzzleIndicators(Node& root, Node& screen, Node& spawnPoint);

}  // namespace Kestrel
