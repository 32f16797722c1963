// The banner over the lobby's pages, with the viewed journey's title, and its transition between journeys.
#pragma once

#include "meta/lobby/list/lobby_states.h"
#include "prelude.h"

namespace Kestrel {

// TODO(banner): the title in the journey's colours, and its glow.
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

// TODO(banner): the banner slides out and in; until then each transition is over at once.
class RecyclingLobbyJourneyRevealAnimationCtrl : public Component {
 public:
  void TransitionOut() {}
  void TransitionIn() { LobbyJourneyEvents::Get().LobbyJourneyRevealBannerInComplete.Raise(); }
};

}  // namespace Kestrel
