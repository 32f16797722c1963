// One page of the lobby's list: its record, which the list's controller keeps for every page, and the pooled cell that
// shows a record while it is near the view. A cell outlives many records, so nothing may hold on to one through it.
#pragma once

#include "meta/journey/core/journey_pagination_state.h"
#include "prelude.h"
#include "shared/data/journey.h"

namespace Kestrel {

class LobbyJourneyPageVisualCtrl;
class LobbyJourneyRecyclableScrollRect;
class RecyclingLobbyJourneyPrimaryViewedJourneyCtrl;

struct LobbyJourneyPageDataModel {
  Handle<LobbyJourneyRecyclableScrollRect> parentScrollRect;
  Handle<RecyclingLobbyJourneyPrimaryViewedJourneyCtrl> primaryViewedJourneyCtrl;
  std::shared_ptr<const PlayerSagaJourney> associatedJourney;  // Null on the offline and coming-soon pages.
  JourneyPagesPtr paginationDataModels;                        // All pages of that journey.
  int journeyPageIndex = 0;
  bool activeJourney = false;  // Of the journey in progress, or the next journey's reveal page.
  bool leftConnector = false, rightConnector = false;
  bool isFinalPage = false;  // The last of the journey in progress, which draws the next journey's teaser.
  bool isFirstPage = false;
  bool forceSynchronousLoad = false;  // The page the lobby opens on.
  bool isNextJourneyReveal = false, isOfflinePage = false, isMoreJourneysComingSoonPage = false;
  int totalDataIndex = 0;  // In the whole list.

  // Null without pages, or past them.
  const LobbyPaginationGridDataModel* paginationDataModel() const;
  int JourneyId() const { return associatedJourney ? associatedJourney->journeyId : 0; }
};

using LobbyPagePtr = std::shared_ptr<LobbyJourneyPageDataModel>;

class LobbyJourneyPageCtrl : public Component {
 public:
  Handle<LobbyJourneyPageVisualCtrl> visualCtrl;

  // A failure on the way is logged, and the cell stays as far as it got.
  void ConfigureCell(LobbyPagePtr record);
  void ClearData();
  void RefreshVisuals();
  const LobbyPagePtr& GetData() const { return pageData_; }
  LobbyJourneyPageVisualCtrl* PageVisualCtrl() const { return visualCtrl.Get(); }

 private:
  LobbyPagePtr pageData_;
};

}  // namespace Kestrel
