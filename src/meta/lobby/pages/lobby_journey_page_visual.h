// What a lobby page shows of its record: the 10 × 10 cells over its picture, each path cell filled with a block once
// its level is won, and a lock over a page that the player has not reached. A row whose path cells are all won opens
// onto the picture, and a finished page shows all of it. The cells won since the lobby last showed the page are handed
// to the grid reveal, and the lobby's markers in the journey state move on with them. The page's levels share its path
// cells out in order, by the rounding that the lobby keeps for every page.
#pragma once

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/lobby/list/lobby_journey_page.h"
#include "meta/lobby/pages/lobby_journey_page_modules.h"

namespace Kestrel {

class EndlessScrollGridItemCellCtrl;
struct IDebugConfig;
class LobbyJourneyPageVideoCtrl;
struct LobbyJourneyRevealItemCtrl;
class RecyclingLobbyJourneyGridPageCompletedEffectsCtrl;
class SagaChestIconsGenerator;

// The path cell counter at which each level of a page ends: level k owns the counters from bound(k − 1) to bound(k)
// − 1.
struct GetPageLevelBoundQry {
  // The page's cells per level, from its cells of value 1; 0 for a page without levels.
  static float CellsPerLevel(const LobbyPaginationGridDataModel& page);
  static int Execute(float cellsPerLevel, int levelPosition);
};

class LobbyJourneyPageVisualCtrl : public Component {
 public:
  static constexpr int kSide = 10, kCells = kSide * kSide;

  Handle<Text> text;          // The developer's label.
  Handle<Node> parentObject;  // Of the next journey's pages.
  Handle<Node> visualsParentObject, offlinePageObject, moreJourneysComingSoonPageObject, loadingSpinner;
  std::vector<Handle<LobbyJourneyPageModule>> journeyVisualDataModules;
  Handle<LobbyJourneyPageVideoCtrl> videoCtrl;
  Template nextJourneyTeaserTemplate, nextJourneyRevealTemplate;
  Handle<Node> gridParent;
  Handle<LobbyJourneyPageGridAlphaMapCtrl> gridAlphaMapCtrl;
  // From the bottom-left cell, along the bottom row and then upward.
  std::vector<Handle<EndlessScrollGridItemCellCtrl>> cells;
  Handle<RecyclingLobbyJourneyGridPageCompletedEffectsCtrl> gridPageCompletedEffectsCtrl;
  Handle<LobbyJourneyRevealItemCtrl> lobbyJourneyRevealItemCtrl;
  Handle<Node> leftConnectorObj, rightConnectorObj, lockedObj;
  Handle<Text> txtUnlockAt;
  Handle<Image> imgPageBg;
  Handle<Node> chestsRoot;
  Handle<SagaChestIconsGenerator> sagaChestIconsGenerator;
  bool IsNextJourneyReveal = false;  // Set by the list on the page inside the next journey's reveal page.

  void SetData(LobbyPagePtr pageData) { _pageData = std::move(pageData); }
  const LobbyPagePtr& PageData() const { return _pageData; }
  void RefreshVisuals();
  void ClearData();
  void UpdateGrid();
  void SetPageCompletedAndRevealed(bool revealed);
  virtual void SetLocked(bool locked);

  bool IsLastJourneyCellInRow(const EndlessScrollGridItemCellCtrl& cell) const;
  bool IsLastJourneyCellOnPage(const EndlessScrollGridItemCellCtrl& cell) const;
  std::vector<Handle<EndlessScrollGridItemCellCtrl>> GetJourneyCellsInRow(int row) const;
  std::vector<Handle<EndlessScrollGridItemCellCtrl>> GetJourneyCellsOnPage() const;
  // All ten, by column.
  std::vector<Handle<EndlessScrollGridItemCellCtrl>> GetCellsForRowIndex(int row) const;
  bool PageIsRevealed() const { return pageIsRevealed; }

 protected:
  void Inject(Container& container) override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void RefreshDebugLabel();
  void OnViewedPageChanged();
  void LoadArt();
  void OnArtLoaded(const std::shared_ptr<JourneyVisualDataRuntimeAssets>& assets);
  void ShowOnly(const Handle<Node>& display);
  void HandleLocked(int firstLevel);
  // Fills `completed` with the path cells won since the lobby last showed them; returns the page's cells per level.
  void LayOutCells(const LobbyPaginationGridDataModel& page, int levelCursor, int counter, int levelsDone,
                   int lastSeenCell, int lastRevealedCell,
                   std::vector<Handle<EndlessScrollGridItemCellCtrl>>& completed);
  void SetBordersByNeighbours(EndlessScrollGridItemCellCtrl& cell, const std::vector<int>& grid) const;
  void AddNextJourneyPage();
  // On the current page, again only when its journey or page has changed; elsewhere none.
  void UpdateChestIcons(bool currentPage, int levelsDone, bool revealingWins);

  LobbyPagePtr _pageData;
  std::shared_ptr<IDebugConfig> debugConfig;
  std::string artBundle_;  // Whose art this page holds, or is waiting for.
  bool pageIsRevealed = false;
  Handle<Node> nextJourneyTeaser, nextJourneyReveal;
  int lastGridUpdateJourneyPageIndex = -1, lastGridUpdateJourneyId = -1;
};

}  // namespace Kestrel
