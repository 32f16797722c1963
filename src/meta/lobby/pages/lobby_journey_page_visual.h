// What a lobby page shows of its record: the 10 × 10 cells over its picture, each path cell filled with a block once
// its level is won, and a lock over a page that the player has not reached. A row whose path cells are all won opens
// onto the picture, and a finished page shows all of it. The page's levels share its path cells out in order, by the
// rounding that the lobby keeps for every page.
#pragma once

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/lobby/list/lobby_journey_page.h"
#include "meta/lobby/pages/lobby_journey_page_modules.h"

namespace Kestrel {

struct LobbyJourneyRevealItemCtrl;

// The path cell counter at which each level of a page ends: level k owns the counters from bound(k − 1) to bound(k)
// − 1.
struct GetPageLevelBoundQry {
  // The page's cells per level; 0 for a page without levels or without path cells.
  static float CellsPerLevel(const LobbyPaginationGridDataModel& page);
  static int Execute(float cellsPerLevel, int levelPosition);
};

class LobbyJourneyPageVisualCtrl : public Component {
 public:
  // From the bottom-left cell, along the bottom row and then upward.
  std::vector<Handle<Image>> cells;
  Handle<Node> lockedObj, gridObj;
  Handle<Node> offlineObj, comingSoonObj;
  bool IsNextJourneyReveal = false;
  // Configured with the journey's art once it has loaded.
  std::vector<Handle<LobbyJourneyPageModule>> journeyVisualDataModules;
  Handle<LobbyJourneyPageGridAlphaMapCtrl> gridAlphaMapCtrl;
  Handle<LobbyJourneyRevealItemCtrl> lobbyJourneyRevealItemCtrl;  // Over the page inside the next journey's reveal.

  LobbyPagePtr pageData;

  void RefreshVisuals();
  void ClearData();
  // TODO(lobby): the cells' reveal, the banner's teaser and the completed page's effects.

 private:
  void ShowGrid(const LobbyPaginationGridDataModel& page);
  void LoadArt();
  void ClearArt();

  std::string artBundle_;  // Whose art the modules hold, or are waiting for.
  bool pageIsRevealed_ = false;

  std::vector<Sprite> blocks_;  // Found at the first page, for every page that this cell shows.
  Sprite cell_;
};

}  // namespace Kestrel
