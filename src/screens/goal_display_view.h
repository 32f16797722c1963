// What a journey level shows of its goals: the HUD above the board in place of the score, the pop-up that names them
// as the level starts and sends them into the HUD, and what flies from the board to them.
#pragma once

#include "gameplay/mechanics/mechanic_views.h"
#include "prelude.h"

namespace Kestrel {

class GoalHudCtrl;
class GridEventsCtrl;

class LevelGoalBaseCtrl;

// The goals of an end screen: the HUD's items, each with what is still missing or a tick, in rows under a new node of
// the parent. The list builds when its owner is first shown, its own node unless another is given.
GoalHudCtrl& BuildGoalsLeft(Node& parent, std::string name, Node* owner = nullptr);

// The points of a score goal take off inside the board.
void BuildGoalDisplay(Node& screen, GridEventsCtrl& gridEvents, Node& board, LevelGoalBaseCtrl& goalPanel);

}  // namespace Kestrel
