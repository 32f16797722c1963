// The lobby's list of journey pages: every page of every finished journey, then those of the journey in progress, and
// at the end the offline or coming-soon page when the journey in progress cannot show. It is built once, before the
// first frame, and opens on the first page whose completion the lobby has not yet shown. It then conducts the reveals:
// newly won cells, a finished page and its award, the scroll on to the next page, and after a journey's last page the
// next journey, after which the lobby reloads on it.
#pragma once

#include "meta/journey/saga/saga_state.h"
#include "meta/lobby/list/lobby_journey_recyclable_scroll_rect.h"
#include "meta/lobby/list/lobby_states.h"

namespace Kestrel {

class LobbyJourneyPageGridRevealCtrl;
class RecyclingLobbyJourneyPrimaryViewedJourneyCtrl;

class LobbyJourneyRecyclableScrollRectCtrl : public Component, public IRecyclingDataSource {
 public:
  // The longest wait for the next journey's levels before the lobby reloads on whatever it has.
  static constexpr double kNewJourneyWaitLimitSeconds = 30;

  Handle<LobbyJourneyRecyclableScrollRect> _recyclableScrollRect;
  Handle<LobbyJourneyPageGridRevealCtrl> _gridRevealCtrl;
  Handle<RecyclingLobbyJourneyPrimaryViewedJourneyCtrl> primaryViewedJourneyCtrl;
  float delayAfterReveal = 0.5f;

  std::vector<LobbyPagePtr> lobbyJourneyPages;
  int lobbyLastSeenPageIndex = 0;
  bool scrollingToPage = false, revealingNewJourney = false, revealingNewPage = false;

  int GetItemCount() override { return static_cast<int>(lobbyJourneyPages.size()); }
  void SetCell(Component& cell, int index) override;

  void InitializeData();
  void InitializeSnapping();
  void CheckForJourneyReveal();
  void RevealNextJourney();

 protected:
  int ExecutionOrder() const override { return -10; }  // Before the pages' own first frame.
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;

 private:
  LobbyPagePtr NewRecord(int& totalDataIndex) const;
  void AddJourneyPages(const SagaJourneyPtr& journey, const JourneyPagesPtr& pages, bool active, int& totalDataIndex,
                       bool& first);
  bool AddCompletedJourney(const SagaJourneyPtr& journey, int& totalDataIndex, bool& first);
  void CreateOfflinePageData(int& totalDataIndex);
  void CreateMoreJourneysComingSoonPageData(int& totalDataIndex);

  void OnLobbyNextJourneyRevealPageCreated(Handle<Node> pageObject);
  Routine OnBeginLobbyJourneyCellReveal_IE(std::vector<Handle<EndlessScrollGridItemCellCtrl>> cells, int dataIndex);
  Routine OnLobbyGridRevealComplete_IE(LobbyPageHandle page);
  Routine ScrollToPageAfterDelay(int pageToScrollTo);
  void ScrollToPageCompleted();
  Routine HandleV7Reveal();
  Routine TriggerJourneyRevealComplete_IE();
  void ScrollToNextJourneyPage();
  Routine ScrollContentBy(float distance, float seconds);
  Routine PrepareNewJourney();
  Routine DoBannerTransitionInComplete();
  Routine LoadNextJourneyFallback();
  static void PerformLoadingOfNewJourney();
  static void ReloadLobby();

  std::vector<std::function<void()>> scrollToPageCompleted_;
  // The cell whose reveal started last, with the record it showed then: by the reveal's end it may show another.
  std::pair<LobbyPageHandle, LobbyPagePtr> revealed_;
  Handle<Node> _nextJourneyRevealObject;
  Handle<LobbyJourneyPageCtrl> _nextJourneyRevealPageCtrl;
};

// Keeps the banner and the page dots on the journey at the list's centre, until the journey in progress has been
// wholly revealed: from then on they stay on it.
class RecyclingLobbyJourneyRevealAnimationCtrl;
class RecyclingLobbyJourneyPaginationIndicatorCtrl;
class RecyclingLobbyJourneyBannerCtrl;

class RecyclingLobbyJourneyPrimaryViewedJourneyCtrl : public Component {
 public:
  Handle<RecyclingLobbyJourneyRevealAnimationCtrl> revealAnimationCtrl;
  Handle<RecyclingLobbyJourneyPaginationIndicatorCtrl> paginationIndicatorCtrl;
  Handle<RecyclingLobbyJourneyBannerCtrl> bannerCtrl;

  void OnViewedJourneyChanged(int journeyId);
  void OnCurrentJourneyFullyRevealed();
  void SetViewedJourney(int journeyId);

 private:
  void OnEnable() override;
  void OnStart() override { OnViewedJourneyChanged(RecyclingLobbyJourneyState::CurrentlyViewedJourneyId()); }

  bool _revealingNewJourney = false;
};

}  // namespace Kestrel
