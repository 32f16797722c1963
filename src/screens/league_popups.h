// The leagues' pop-ups and end screen. The start pop-up and the end screen live on the persistent root and show for
// their turns of the pop-up sequence ("leagues_start" and "leaguesend"); the info and profile pop-ups are templates
// that their presenters make and destroy through the app's view sources. Every one of them names the league's one
// rule, in its colour, through the league title.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct AppViewSources;

void BuildLeagueStartPopup(Node& root);
void BuildLeagueEndScreen(Node& root);
Node& BuildLeaguesInfoPopup(Node& parent);
Node& BuildProfileCreationPopup(Node& parent);
// A standings row: place, avatar, name, score and chest.
Node& BuildLeagueRow(Node& parent);
// Puts the info and profile templates into the catalogue.
void AddLeaguePopupViews(AppViewSources& views);

}  // namespace Kestrel
