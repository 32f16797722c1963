// The league's standings screen, the row that it and the other league screens list their places with, and the league's
// button in the lobby's bar, which opens it.
#pragma once

#include "prelude.h"

namespace Kestrel {

class BaseNagView;

// Over the whole screen: the title and countdown, the podium, the rows, and Close, Info, Profile and Play.
Node& BuildLeaderboard(Node& parent);
// One place: its number, the avatar, the name, the score on a tile of the league's colour, and its chest.
Node& BuildLeaderboardEntry(Node& parent);
// The width of that row, wherever a list of them stands.
constexpr float kEntryWidth = 984;
// The width of the league's button, narrow enough to stand in the lobby's margin beside the journey's page with its
// mark clear of the page's rim; and of its caption under it, which is wider, since the caption keeps the least size of
// the type.
constexpr float kNagWidth = 112, kNagCaptionWidth = 128;
// Switched off, with its scope: the bar switches it on once it stands in its place.
BaseNagView& BuildLeagueNag(Node& parent);

}  // namespace Kestrel
