// What the lobby's page list shares with its views for one run: the page the player looks at, the progress of the
// reveals of one lobby visit (kept beside the journey, which resets it), and the lobby's hub of events. Nothing here is
// saved.
#pragma once

#include "meta/journey/core/lobby_reveal_state.h"
#include "prelude.h"
#include "shared/palefern/observable.h"

namespace Kestrel {

class LobbyJourneyPageCtrl;
class EndlessScrollGridItemCellCtrl;

using LobbyPageHandle = Handle<LobbyJourneyPageCtrl>;

struct LobbyState : StaticState<LobbyState> {
  static bool LobbyAnimationActive() { return Get().animationActive_; }
  static void SetLobbyAnimationActive(bool active) { Get().animationActive_ = active; }
  // The lobby's scene name; the scene loader names its own, and nothing in this game asks this one.
  static std::string GetMainMenuSceneName() { return "2-MainMenu-1"; }

 private:
  bool animationActive_ = false;
};

// Written every frame by the page list, from the page at its centre.
class RecyclingLobbyJourneyState : public StaticState<RecyclingLobbyJourneyState> {
 public:
  // 0 for the offline and coming-soon pages. A change raises LobbyJourneyEvents::ViewedJourneyChanged.
  static int CurrentlyViewedJourneyId() { return Get().currentViewedJourneyId_; }
  static void SetCurrentlyViewedJourneyId(int id);

  // Within its journey.
  Palefern::GenericObservable<int> CurrentViewedPageIndex{-1};

 private:
  int currentViewedJourneyId_ = -1;
};

struct LobbyJourneyEvents : StaticState<LobbyJourneyEvents> {
  Event<> OnAwardRevealSequenceCompleted;
  Event<bool> LobbyRevealAnimationActive;
  // The page's newly won cells, in ascending order, and its place in the list.
  Event<std::vector<Handle<EndlessScrollGridItemCellCtrl>>, int> BeginLobbyJourneyCellReveal;
  Event<LobbyPageHandle> LobbyPageRevealAnimationStart;
  Event<LobbyPageHandle> LobbyPageRevealAnimationMiddle;
  Event<LobbyPageHandle> LobbyPageRevealAnimationComplete;
  Event<LobbyPageHandle> LobbyAwardLanded;
  Event<LobbyPageHandle> LobbyGridRevealComplete;
  Event<Handle<Node>> LobbyNextJourneyRevealPageCreated;
  Event<bool> WaitingOnReveal;
  Event<> AwardPending;
  Event<> NewJourneyPageBeingRevealed;
  Event<> NewJourneyPageFinishedRevealing;
  Event<> CurrentJourneyFullyRevealed;
  Event<> NewJourneyBeingRevealed;
  Event<LobbyPageHandle> LobbyJourneyReveal;
  Event<> LobbyJourneyRevealComplete;
  Event<> LobbyJourneyRevealBannerInComplete;
  Event<> LobbyAnimationBegan;
  Event<> LobbyAnimationFinished;
  Event<int> ViewedJourneyChanged;
};

struct LobbyConfig {
  float loadDelayBeforeNextJourney = 5;  // Seconds.
};

struct LobbyConfigExt {
  static constexpr LobbyConfig Default{};
};

}  // namespace Kestrel
