// Which lobby page of a journey holds a level.
#pragma once

#include "prelude.h"
#include "shared/data/journey_file.h"

namespace Kestrel {

struct GetPageIdxBasedOnLevelIdxQry {
  // Over the current journey's pages.
  static int Execute(int levelIdx);
  // The first page whose running sum of levels passes the level; -1 beyond the last page, or without pages.
  static int Execute(std::span<const LobbyPaginationGridDataModel> pages, int levelIdx);
};

}  // namespace Kestrel
