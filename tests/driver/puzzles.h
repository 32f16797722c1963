// The puzzle screen as the driver sees it and plays it.
#pragma once

#include "engine/json/json.h"

namespace Kestrel {

class Driver;
class PuzzleGameGridCtrl;
class PuzzlePieceDraggableCtrl;

// Null while no puzzle is open; else the puzzle's id and its pieces, each with its state and cells.
Json DescribeOpenPuzzle();
// Whether the open puzzle's board takes pieces.
bool InPuzzle();
// Whether the collection of puzzles is on the screen.
bool InCollection();
// Until a puzzle is open and ready, from the lobby.
bool StepTowardsPuzzle(Driver& driver);
// From the piece to where the pointer must be let go so that the top-left cell of the piece's box lands on that cell.
std::pair<Vec2, Vec2> PuzzlePlacementPath(const PuzzleGameGridCtrl& board, const PuzzlePieceDraggableCtrl& piece,
                                          int row, int col);
// Drags the piece by real pointer events so that the top-left cell of its box lands on that cell of the picture.
Json PlacePiece(Driver& driver, const std::string& pieceId, int row, int col);

}  // namespace Kestrel
