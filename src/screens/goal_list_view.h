// The goals of a level on its end panels: each kind's item, with its picture and what is missing or a tick.
#pragma once

#include "prelude.h"

namespace Kestrel {

class LevelGoalListCtrl;

// One row, centred.
LevelGoalListCtrl& BuildGoalList(Node& parent, std::string name);

}  // namespace Kestrel
