// The pop-ups of a scoring move, and the words of praise.
#pragma once

#include "prelude.h"

namespace Kestrel {

class GridEventsCtrl;

void BuildComboPopups(Node& screen, GridEventsCtrl& gridEvents);

// One pop-up each, invisible until its controller spawns it: a ComboTextCtrl and a FeedbackTextCtrl.
Node& BuildComboText(Node& parent);
Node& BuildPraiseText(Node& parent);

}  // namespace Kestrel
