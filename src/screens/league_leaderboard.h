// The league's standings screen, and the row that it and the other league screens list their places with.
#pragma once

#include "prelude.h"

namespace Kestrel {

// Over the whole screen: the title and countdown, the podium, the rows, and Close, Info, Profile and Play.
Node& BuildLeaderboard(Node& parent);
// One place: its number, the avatar, the name, the score on a tile of the league's colour, and its chest.
Node& BuildLeaderboardEntry(Node& parent);

}  // namespace Kestrel
