// What a journey level shows of its goals: the HUD above the board in place of the score, the pop-up that names them
// as the level starts and sends them into the HUD, and what flies from the board to them.
#pragma once

#include "prelude.h"

namespace Kestrel {

class GridEventsCtrl;
class LevelGoalBaseCtrl;

void BuildGoalDisplay(Node& screen, GridEventsCtrl& gridEvents, LevelGoalBaseCtrl& goalPanel);

}  // namespace Kestrel
