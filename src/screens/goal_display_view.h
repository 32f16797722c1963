// What a journey level shows of its goals: the HUD above the board in place of the score, the pop-up that names them
// as the level starts and sends them into the HUD, and what flies from the board to them.
#pragma once

#include "prelude.h"

namespace Engine {
class ParticleSystem;
}

namespace Kestrel {

class GridEventsCtrl;

class LevelGoalBaseCtrl;

// The sparkles that follow what flies to the goals, and those that burst where it lands.
ParticleSystem& AddTrail(Node& parent, Color color);
ParticleSystem& AddBurst(Node& parent, Color color);

void BuildGoalDisplay(Node& screen, GridEventsCtrl& gridEvents, LevelGoalBaseCtrl& goalPanel);

}  // namespace Kestrel
