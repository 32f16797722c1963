// What the revive offer shows of the league: the blocks of this game that the league counts, in its colour. The
// leagues implement it and register it for the whole run; without them it is not there and the offer shows none.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct ILeagueReviveProgress {
  virtual ~ILeagueReviveProgress() = default;
  // A league runs and this game has blocks for it.
  virtual bool ShouldShowGameplayProgress() = 0;
  virtual int CollectedTiles() = 0;
  virtual std::string ActiveLeagueColour() = 0;
  // Puts the league colour's gradient map on the tile.
  virtual void Tint(Image& tile, const std::string& colour) = 0;
};

}  // namespace Kestrel
