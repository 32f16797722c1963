/*
 * Swaps in the viewed journey's id before announcing a change, so handlers read the new one.
 */
#include "meta/lobby/list/lobby_states.h"

namespace Kestrel {

void RecyclingLobbyJourneyState::SetCurrentlyViewedJourneyId(int id) {
  if (std::exchange(Get().currentViewedJourneyId_, id) != id) LobbyJourneyEvents::Get().ViewedJourneyChanged.Raise(id);
}

}  // namespace Kestrel
