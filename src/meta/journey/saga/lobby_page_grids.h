// The lobby's built-in picture pages, for a journey whose levels file brings none: chosen by its number of levels.
// Every call builds new pages, so a caller may change them freely.
#pragma once

#include "prelude.h"
#include "shared/data/journey_file.h"

namespace Kestrel {

struct CreateLobbyPaginationFromLevelsQry {
  // Empty below one level. A count without pages of its own gets one page of 50, and an error in the log.
  static std::optional<std::vector<LobbyPaginationGridDataModel>> Execute(int levelCount);
};

}  // namespace Kestrel
