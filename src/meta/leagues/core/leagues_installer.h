// The league feature in the app's scope: every part of it lives for the whole run. A league reaches the game only
// through the live-operations events: the events loader's replies go to the league loader, which keeps them before the
// entry point hears of them, and the entry point turns the running league event into the saved league. Gameplay reads
// the leagues through the two providers that it declares (`gameplay/core/league_providers.h`).
#pragma once

#include "meta/leagues/players/participant_names.h"

namespace Kestrel::LeaderboardsModule {

struct LeaguesInstaller {
  static void Install(Container& builder);

  // The job that downloads the participant names, one a line.
  static std::shared_ptr<IConfigLoadJob<LeagueParticipantNamesDto>> BindParticipantNamesLoader(Container& container);
};

}  // namespace Kestrel::LeaderboardsModule
