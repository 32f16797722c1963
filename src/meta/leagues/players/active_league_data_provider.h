// What the game scene, the revive offer and the league's end screens read of the active league. All but
// ActiveLeagueData() need an active league.
#pragma once

#include "meta/leagues/core/league_data.h"

namespace Kestrel::LeaderboardsModule {

struct IActiveLeagueDataProvider {
  virtual ~IActiveLeagueDataProvider() = default;
  // The bots and the player.
  virtual int GetPlayersCount() = 0;
  virtual int GetPreviousPlayerPosition() = 0;
  virtual std::string ActiveLeagueColour() = 0;
  // The rows around a place.
  virtual void GetPlayerList(std::vector<ParticipantViewData>& output, int position, int countBefore,
                             int countAfter) = 0;
  virtual ParticipantViewData GetPlayerEntry() = 0;
  virtual std::optional<ActiveLeagueData> ActiveLeagueData() = 0;
  virtual void GetAllPlayers(std::vector<ParticipantViewData>& output) = 0;
};

}  // namespace Kestrel::LeaderboardsModule
