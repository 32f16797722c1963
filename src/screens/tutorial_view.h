// What the tutorial game adds to the game screen: the round's title, the hand that shows the move, praise for each
// round, and the way on into a real game once the last round is done.
#pragma once

#include "prelude.h"

namespace Kestrel {

class GamePersistenceCtrl;
class LevelCtrl;
struct BoardView;

void BuildTutorial(Node& screen, const BoardView& board, LevelCtrl& level, GamePersistenceCtrl& persistence);

}  // namespace Kestrel
