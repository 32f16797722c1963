// What the tutorial game adds to the game screen: the round's title, the hand that shows the move, praise for each
// round, and the way on into a real game once the last round is done; and the mechanics' introductions.
#pragma once

#include "prelude.h"

namespace Kestrel {

class GamePersistenceCtrl;
class LevelCtrl;
struct BoardView;

void BuildTutorial(Node& screen, const BoardView& board, LevelCtrl& level, GamePersistenceCtrl& persistence);
// A mechanic's first journey level introduces it with a looping video, in a card with its name and what it does, until
// it has looped a few times or the player closes it.
void BuildMechanicVideoPopup(Node& screen);

}  // namespace Kestrel
