// The league in a game's screens: the counter that cleared blocks of the league's colour fly to, and the end screen's
// excerpt of the standings in which the player's row climbs to its new place. Both show only while a league runs.
#pragma once

#include "prelude.h"

namespace Kestrel {

class VozazozodeSequencesWrapper;
namespace LeaderboardsModule {
class ElementLeaguesScrollAnimation;
}

// At the top right, under the settings; its flying tiles cross the board above everything but the pop-ups. On a debug
// install its developer buttons go in those rows.
void BuildLeagueCounter(Node& screen, Node& developerRows);

// The excerpt, and its "Open", which fades it in and then drives the climb: the list scrolls, the place counts down
// and the score up, each with its ticks.
struct LeagueClimbParts {
  LeaderboardsModule::ElementLeaguesScrollAnimation& climb;
  VozazozodeSequencesWrapper& openClose;
};
LeagueClimbParts BuildLeagueClimb(Node& parent);

}  // namespace Kestrel
