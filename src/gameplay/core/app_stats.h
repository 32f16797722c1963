// Lifetime figures about the player, for the rules that unlock things. The app keeps them (app/services/app_stats.h),
// watching every game; a game only asks.
// It offers the rules TotalGamesPlayed, the classic losses and journey levels together, beside GetTotalGamesPlayed;
// this game's rules ask only the latter.
#pragma once

#include "prelude.h"
#include "shared/data/enums.h"

namespace Kestrel {

struct IAppStats {
  virtual ~IAppStats() = default;
  virtual int TotalSessionCount() const = 0;
  virtual int TotalClassicGamesLostCount() const = 0;
  virtual int JourneyLevelReached() const = 0;
  // Unlike TotalGamesPlayed, this counts the lost journey games too.
  virtual int GetTotalGamesPlayed() const = 0;
  // Calendar days in UTC; 0 when the date of the installation is unknown or still to come.
  virtual int GetDaysFromGameFirstOpen() const = 0;
  virtual GameModes LastPlayedGameMode() const = 0;

  int GetTotalClassicAndJourneyProgress() const { return TotalClassicGamesLostCount() + JourneyLevelReached(); }
  int TotalGamesPlayed() const { return GetTotalClassicAndJourneyProgress(); }
};

}  // namespace Kestrel
