// Lights up a page's newly won cells, sweeps open its full rows and reveals a finished page.
#pragma once

#include "meta/lobby/list/lobby_journey_page.h"
#include "meta/lobby/list/lobby_states.h"

namespace Kestrel {

class LobbyJourneyPageGridCellCtrl : public Component {};

// TODO(lobby): the cell, row and page reveals; the pages do not yet hand any cells over.
class LobbyJourneyPageGridRevealCtrl : public Component {
 public:
  void ProcessJourneyCellReveal(std::vector<Handle<LobbyJourneyPageGridCellCtrl>>, Handle<LobbyJourneyPageCtrl>) {}
};

}  // namespace Kestrel
