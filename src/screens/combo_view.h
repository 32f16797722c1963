// The pop-ups of a scoring move, and the words of praise.
#pragma once

#include "prelude.h"

namespace Kestrel {

class GridEventsCtrl;

// They stand where a shape was dropped, inside the board.
void BuildComboPopups(Node& screen, GridEventsCtrl& gridEvents, Node& board);

// One pop-up each, invisible until its controller spawns it: a ComboTextCtrl and a FeedbackTextCtrl.
Node& BuildComboText(Node& parent);
Node& BuildPraiseText(Node& parent);

}  // namespace Kestrel
