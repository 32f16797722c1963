// The banner over the lobby's pages, with the viewed journey's title, and its transition between journeys.
#pragma once

#include "meta/lobby/list/lobby_states.h"
#include "prelude.h"

namespace Kestrel {

// TODO(lobby): the title in the journey's colours and its glow; the banner's slide out and its entrance, which until
// then are over at once.
class RecyclingLobbyJourneyBannerCtrl : public Component {
 public:
  Handle<Node> container;

  void SetJourneyId(int journeyId) { journeyId_ = journeyId; }
  void SetContainerVisibility(bool visible) {
    if (container) container->SetActive(visible);
  }

 private:
  int journeyId_ = -1;
};

class RecyclingLobbyJourneyRevealAnimationCtrl : public Component {
 public:
  void TransitionOut() {}
  void TransitionIn() { LobbyJourneyEvents::Get().LobbyJourneyRevealBannerInComplete.Raise(); }
};

}  // namespace Kestrel
