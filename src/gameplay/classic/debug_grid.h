// The board as a text picture: every layer of every row as integers, in one fixed layout, so that equal boards give
// equal texts. The engines' checker compares boards by it, and developers read it in the log.
#pragma once

#include "gameplay/classic/board_utils.h"

namespace Kestrel::DebugGrid {

// Appends the picture: a header of column numbers, then for each row one line per layer, the last layer first, each
// value in a column of its own and each line ending with its count of values that are not 0 and its layer's name.
void GetGridString(const CellValueIterator& iterator, std::string& builder);
// Write the picture to the log: of this board, or of the active engine's (nothing outside a game).
void LogGrid(const CellValueIterator& iterator);
void LogCurrentGrid();
// "Simple" for the base layer, else the mechanic's name.
std::string MechanicTypeToString(MechanicBlockTypes type);
// The decimal digits of the value, its sign left out; 1 for 0.
int CountDigits(int value);

}  // namespace Kestrel::DebugGrid
