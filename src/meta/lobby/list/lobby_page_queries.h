// Which of the current journey's lobby pages holds a level.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct GetPageIdxBasedOnLevelIdxQry {
  // -1 beyond the last page, or when the current journey has no pages.
  static int Execute(int levelIdx);
};

// What the lobby is still to reveal.
struct LobbyJourneyPageRevealState : StaticState<LobbyJourneyPageRevealState> {
  // TODO(lobby): the pages to reveal, which the lobby's page list keeps.
  bool HasCellsToReveal = false;  // Cleared when a page reveal completes and when a new journey is loaded.
};

}  // namespace Kestrel
