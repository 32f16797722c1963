/*
 * Finds the lobby page of a level by adding up the pages' level counts.
 */
#include "meta/journey/core/lobby_page_queries.h"

#include "meta/journey/core/journey_pagination_state.h"

namespace Kestrel {

int GetPageIdxBasedOnLevelIdxQry::Execute(int levelIdx) {
  const auto pages = JourneyPaginationState::CurrentJourneyPagination();
  return pages ? Execute(*pages, levelIdx) : -1;
}

int GetPageIdxBasedOnLevelIdxQry::Execute(std::span<const LobbyPaginationGridDataModel> pages, int levelIdx) {
  int levels = 0;
  // With pages of 10 and 5 levels, level 10 fails 10 > 10 and lands on page 1, where 15 > 10.
  for (std::size_t i = 0; i < pages.size(); ++i)
    if ((levels += pages[i].levelCount) > levelIdx) return static_cast<int>(i);
  return -1;
}

}  // namespace Kestrel
