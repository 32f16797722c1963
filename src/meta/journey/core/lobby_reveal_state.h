// How far the lobby has got in revealing the pages and cells that the journey's progress won, for one lobby visit.
// The lobby plays the reveals; the journey clears the flags when its levels change. Nothing here is saved.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct LobbyJourneyPageRevealState : StaticState<LobbyJourneyPageRevealState> {
  int LevelSpriteIdx = 0;
  int PagesToReveal = -1;  // Completed pages whose reveal is still to play.
  int CellsToReveal = -1;
  std::vector<int> PagesBeingRevealed;
  bool HasCellsToReveal = false;         // Cleared when a page reveal completes and when a new journey is loaded.
  bool WaitingOnJourneyDataSet = false;  // The list moved on to the next journey, whose levels are on their way.
};

}  // namespace Kestrel
