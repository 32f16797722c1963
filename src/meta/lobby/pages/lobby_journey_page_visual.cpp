/*
 * Turns a page record into what the player sees: a lock, a grid of filled or open cells, or the
 * whole picture. RefreshVisuals chooses the display and requests the art; once that arrives,
 * OnArtLoaded configures the modules and calls UpdateGrid, which compares the page with the
 * player's level and the lobby markers in JourneyState. LayOutCells collects the newly won cells,
 * and UpdateGrid moves the markers on and hands the cells to the reveal through an event. SetData
 * must come before RefreshVisuals, and ClearData before another record is set, since it releases
 * the art.
 */
#include "meta/lobby/pages/lobby_journey_page_visual.h"

#include "gameplay/presentation/material_effects.h"
#include "meta/journey/chests/saga_chest_icons.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/core/lobby_page_queries.h"
#include "meta/journey/core/visual_data_assets.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/lobby/list/lobby_journey_recyclable_scroll_rect.h"
#include "meta/lobby/list/lobby_states.h"
#include "meta/lobby/pages/lobby_journey_page_video.h"
#include "meta/lobby/pages/page_grid_cell.h"
#include "shared/content/game_server_state.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/debug/debug_options.h"
#include "shared/services/logger.h"
#include "shared/shell/debug_config.h"

namespace Kestrel {
namespace {

using CellList = std::vector<Handle<EndlessScrollGridItemCellCtrl>>;

void SetActive(const Handle<Node>& node, bool active) {
  if (node) node->SetActive(active);
}

// Truncated toward zero, the whole part in double precision and the fraction's product in single: the fraction is
// multiplied by k + 2, so a level's extra cell comes one level early. Stored progress depends on this sharing.
int Bound(float q, int k) {
  // With q = 2.5 the bounds for k = 0 to 3 are 3, 5, 8 and 10, so the levels take 3, 2, 3 and 2
  // cells; plain multiplication would give 2, 3, 2 and 3. At k = 2: 2 × 3 = 6, plus 0.5 × 4 = 2.
  const float whole = std::floor(q), fraction = std::fmod(q, 1.f);
  return static_cast<int>(std::trunc(static_cast<double>(whole) * (k + 1))) +
         static_cast<int>(std::trunc(fraction * static_cast<float>(k + 2)));
}

int LevelsBefore(const LobbyJourneyPageDataModel& data) {
  int levels = 0;
  for (int i = 0; i < data.journeyPageIndex; ++i) levels += (*data.paginationDataModels)[i].levelCount;
  return levels;
}

std::string UnlockAtLevelText() {
  const std::string text = HasTerm("unlockAtLevel") ? Term("unlockAtLevel") : "";
  // The cast keeps isspace defined for bytes above 127, which translated text in UTF-8 can
  // contain.
  return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c); }) ? "Unlock at level" : text;
}

}  // namespace

float GetPageLevelBoundQry::CellsPerLevel(const LobbyPaginationGridDataModel& page) {
  // A page without levels would divide by zero; it shares its cells as one without cells of value 1 does.
  if (page.levelCount <= 0) return 0;
  return static_cast<float>(std::ranges::count(page.grid, 1)) / static_cast<float>(page.levelCount);
}

int GetPageLevelBoundQry::Execute(float cellsPerLevel, int levelPosition) {
  return Bound(cellsPerLevel, levelPosition);
}

void LobbyJourneyPageVisualCtrl::Inject(Container& container) { debugConfig = container.TryResolve<IDebugConfig>(); }

void LobbyJourneyPageVisualCtrl::OnEnable() {
  auto& events = LobbyJourneyEvents::Get();
  Listen(this, events.LobbyPageRevealAnimationMiddle, [this](const LobbyPageHandle& page) {
    // The event is shared by the pages, and only the one it names reacts. UpdateGrid has prepared
    // the clip beforehand, so here it just starts.
    if (!page || page->PageVisualCtrl() != this) return;
    pageIsRevealed = true;
    if (videoCtrl) videoCtrl->PlayVideo(true);
  });
  Listen(this, RecyclingLobbyJourneyState::Get().CurrentViewedPageIndex.ValueChanged,
         [this] { OnViewedPageChanged(); });
  Listen(this, LobbyJourneyEvents::Get().LobbyRevealAnimationActive, [this](bool active) {
    if (!active && sagaChestIconsGenerator) sagaChestIconsGenerator->HideChestForCurrentLevel();
  });
  Listen(this, SagaEvents::Get().OnSagaJourneyLevelIdxChanged, [this](int) { UpdateGrid(); });
  if (debugConfig) Listen(this, debugConfig->OnUpdated, [this] { RefreshDebugLabel(); });
}

void LobbyJourneyPageVisualCtrl::OnDestroy() {
  VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(*this, artBundle_);
}

void LobbyJourneyPageVisualCtrl::SetLocked(bool locked) { lockedObj->SetActive(locked); }

void LobbyJourneyPageVisualCtrl::ShowOnly(const Handle<Node>& display) {
  for (const Handle<Node>* each : {&offlinePageObject, &moreJourneysComingSoonPageObject, &visualsParentObject})
    SetActive(*each, *each == display);
}

void LobbyJourneyPageVisualCtrl::RefreshVisuals() {
  if (!_pageData) return;
  const LobbyJourneyPageDataModel& data = *_pageData;
  RefreshDebugLabel();
  // The connectors apply to each kind of page, so they are set before the returns. Offline and
  // coming-soon pages are tested before associatedJourney, or one without a journey would keep the
  // previous display.
  SetActive(leftConnectorObj, data.leftConnector);
  SetActive(rightConnectorObj, data.rightConnector);
  if (data.isOfflinePage) return ShowOnly(offlinePageObject);
  if (data.isMoreJourneysComingSoonPage) return ShowOnly(moreJourneysComingSoonPageObject);
  if (!data.associatedJourney || !data.paginationDataModels) return;
  ShowOnly(visualsParentObject);
  if (videoCtrl) videoCtrl->Configure(_pageData);
  LoadArt();
  if (data.isFinalPage) AddNextJourneyPage();
}

void LobbyJourneyPageVisualCtrl::LoadArt() {
  const LobbyJourneyPageDataModel& data = *_pageData;
  if (imgPageBg) imgPageBg->SetEnabled(false);
  SetActive(loadingSpinner, true);
  artBundle_ = data.associatedJourney->assetBundleMain;
  // Pages of earlier journeys load in the background, so that dragging through them does not stall.
  const bool async = !(data.activeJourney || data.isFirstPage || data.isFinalPage || data.forceSynchronousLoad);
  // The art may come inside this call or long after; by then this may show another page, or none.
  VisualDataAssetBundleState::GetRuntimeAssets<JourneyVisualDataRuntimeAssets>(
      *this, artBundle_,
      [self = Handle<LobbyJourneyPageVisualCtrl>(*this), shown = _pageData](auto assets) {
        // The captured copy keeps the old record alive, so no new record can take its address and
        // pass this comparison by accident.
        if (self && self->_pageData == shown && assets) self->OnArtLoaded(assets);
      },
      async);
}

// The modules come first because UpdateGrid may set the opacity through gridAlphaMapCtrl; the
// background comes last, so the picture does not appear before its cells and mask are in place.
void LobbyJourneyPageVisualCtrl::OnArtLoaded(const std::shared_ptr<JourneyVisualDataRuntimeAssets>& assets) {
  for (const auto& module : journeyVisualDataModules)
    if (module) module->Configure(assets, _pageData);
  if (gridAlphaMapCtrl) gridAlphaMapCtrl->Configure(assets, _pageData);
  UpdateGrid();
  SetActive(loadingSpinner, false);
  if (imgPageBg) imgPageBg->SetEnabled(true);
}

// A second call does nothing, as the record is gone by then. The modules let go of the art before
// its usage is deregistered, and that call still needs the bundle name. Dropping `_pageData` also
// makes art still on its way arrive unheeded.
void LobbyJourneyPageVisualCtrl::ClearData() {
  if (!_pageData) return;
  for (const auto& module : journeyVisualDataModules)
    if (module) module->Clear();
  if (gridAlphaMapCtrl) gridAlphaMapCtrl->Clear();
  SetActive(nextJourneyTeaser, false);
  if (videoCtrl) videoCtrl->ClearData();
  ShowOnly(visualsParentObject);
  VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(*this, artBundle_);
  artBundle_.clear();
  _pageData.reset();
  IsNextJourneyReveal = false;
}

// A page of an inactive journey, or a finished one that the lobby has already shown as such, goes
// straight to the whole picture. Any other page gets its cells laid out and its new wins passed to
// the reveal.
void LobbyJourneyPageVisualCtrl::UpdateGrid() {
  const LobbyPaginationGridDataModel* page = _pageData ? _pageData->paginationDataModel() : nullptr;
  if (!page) return;
  const LobbyJourneyPageDataModel& data = *_pageData;
  if (!data.activeJourney) {
    if (videoCtrl) videoCtrl->PrepareToShow(true, true, false, false);
    return SetPageCompletedAndRevealed(true);
  }
  // Goes back to the covered state before anything is decided. It also switches the lock off, so
  // HandleLocked has to come later.
  SetPageCompletedAndRevealed(false);

  const bool journeyCompleted = JourneyState::JourneyCompleted();
  const int pageIndex = data.journeyPageIndex, pageCount = static_cast<int>(data.paginationDataModels->size());
  int current = JourneyState::CurrentLevelIndex(), lastSeenCell = JourneyState::LobbyLastSeenCellIdx(),
      lastRevealedCell = JourneyState::LobbyLastRevealedCellIdx();
  const int lastSeenPage = JourneyState::LobbyLastSeenPageIdx();
  int currentPage = GetPageIdxBasedOnLevelIdxQry::Execute(*data.paginationDataModels, current);
  // In a finished journey the last page must count as finished too, so the current page is set one
  // past the end: with 3 pages it becomes 3, and page 2 lies before it. A journey of one page
  // keeps the index found above.
  if (journeyCompleted && pageCount > 1) currentPage = pageCount;
  int levelCursor = LevelsBefore(data), counter = 0;
  // −1 lies below every page and cell index, so the page counts as neither finished nor current,
  // and the current journey's markers do not make its cells look seen or revealed.
  if (data.isNextJourneyReveal) lastSeenCell = lastRevealedCell = current = currentPage = levelCursor = counter = -1;

  const bool beforeCurrentPage = pageIndex < currentPage;
  if (beforeCurrentPage && lastSeenPage >= pageIndex) return SetPageCompletedAndRevealed(true);
  if (beforeCurrentPage && videoCtrl) videoCtrl->PrepareToShow(true, false, false, true);
  HandleLocked(levelCursor);
  // The index is zero-based, so 7 means that levels 0 to 6 are won, which is 7 levels. Once the
  // journey is completed, the level at the index is won as well: 11 gives 12.
  const int levelsDone = journeyCompleted ? current + 1 : current;

  // The markers move cell by cell; the journey file is written once, at the end.
  const JourneyState::SaveBatch saveOnce;
  CellList completed;
  // Must run before UpdateChestIcons, which reads the positions and level numbers written to the
  // cells here.
  LayOutCells(*page, levelCursor, counter, levelsDone, lastSeenCell, lastRevealedCell, completed);
  UpdateChestIcons(pageIndex == currentPage, levelsDone, !completed.empty());
  if (data.isNextJourneyReveal) return;
  // Path cells are won from left to right, so winning the row's rightmost one completes the row.
  // On page 1, such a cell at gridIdx 17 moves the marker to 117, and the next layout opens the
  // path cells up to there.
  for (const Handle<EndlessScrollGridItemCellCtrl>& cell : completed)
    if (IsLastJourneyCellInRow(*cell)) JourneyState::SetLobbyLastRevealedCellIdx(pageIndex * kCells + cell->gridIdx);

  auto& reveal = LobbyJourneyPageRevealState::Get();
  if (beforeCurrentPage) {
    // From now on this page takes the early return above and is shown whole, so its reveal is
    // announced once.
    JourneyState::SetLobbyLastSeenPageIdx(pageIndex);
    ++reveal.PagesToReveal;
    // A finished page goes on to raise the event even with no new cells, since the page itself
    // still has to open; an unfinished one needs at least one.
    reveal.PagesBeingRevealed.push_back(pageIndex);
  } else if (completed.empty()) {
    return;
  }
  reveal.CellsToReveal = static_cast<int>(completed.size());
  LobbyJourneyEvents::Get().BeginLobbyJourneyCellReveal.Raise(std::move(completed), data.totalDataIndex);
}

void LobbyJourneyPageVisualCtrl::UpdateChestIcons(bool currentPage, int levelsDone, bool revealingWins) {
  if (!sagaChestIconsGenerator || !chestsRoot) return;
  const LobbyJourneyPageDataModel& data = *_pageData;
  const int journey = data.JourneyId(), pageIndex = data.journeyPageIndex;
  const bool remembered = lastGridUpdateJourneyId == journey && lastGridUpdateJourneyPageIndex == pageIndex;
  lastGridUpdateJourneyId = journey, lastGridUpdateJourneyPageIndex = pageIndex;
  if (currentPage && remembered) return;
  sagaChestIconsGenerator->DestroyAllChests();
  if (!currentPage) return;
  const LobbyPaginationGridDataModel& page = *data.paginationDataModel();
  std::vector<SagaChestGridCell> path;
  for (const Handle<EndlessScrollGridItemCellCtrl>& cell : cells)
    path.push_back({cell->rowIdx, cell->colIdx, cell->journeyLevelIdx});
  const ChapterLevelsData levels{.GeneralSagaLevel = SagaState::GetLevelIdx(),
                                 .CurrentPageLevel = levelsDone - LevelsBefore(data),
                                 .LevelsInPage = page.levelCount};
  sagaChestIconsGenerator->GenerateChestIconsForImage(*chestsRoot, levels, kSide, kSide,
                                                      GetPageLevelBoundQry::CellsPerLevel(page), path, revealingWins);
}

// Deals the path cells out to levels. `levelCursor` is the journey-wide level that owns the next
// path cell, and `counter` is that cell's place along the page's path; cells off the path move
// neither.
void LobbyJourneyPageVisualCtrl::LayOutCells(const LobbyPaginationGridDataModel& page, int levelCursor, int counter,
                                             int levelsDone, int lastSeenCell, int lastRevealedCell,
                                             CellList& completed) {
  const LobbyJourneyPageDataModel& data = *_pageData;
  const int first = LevelsBefore(data);
  const float q = GetPageLevelBoundQry::CellsPerLevel(page);
  int bound = GetPageLevelBoundQry::Execute(q, levelCursor - first);
  for (int i = 0; i < std::ssize(page.grid) && i < std::ssize(cells); ++i) {
    EndlessScrollGridItemCellCtrl& cell = *cells[i];
    // The data is stored from the top row down, the cells from the bottom row up: i = 23 is row 7,
    // column 3, and reads grid[73].
    const int row = kSide - 1 - i / kSide, column = i % kSide, value = page.grid[row * kSide + column];
    cell.Deconfigure();
    cell.SetCellActive(value > 0);
    cell.gridIdx = i, cell.rowIdx = row, cell.colIdx = column;
    if (value <= 0) {
      cell.SetAllBorders(false);
      cell.SetJourneyLevelIdx(-1);
      cell.activeGridIdx = -1;
      continue;
    }
    SetBordersByNeighbours(cell, page.grid);
    cell.SetJourneyLevelIdx(levelCursor);
    cell.activeGridIdx = counter;
    const int global = data.journeyPageIndex * kCells + i;
    // The order of the tests matters. With markers at 19 (revealed) and 24 (seen), path cell 18 is
    // open, 22 is filled but not handed on again, and 26 joins `completed` if its level is won.
    if (global <= lastRevealedCell) {
      cell.SetRevealed();
    } else if (global <= lastSeenCell) {
      cell.SetLevelComplete(true);
    } else if (levelCursor < levelsDone) {
      completed.emplace_back(cell);
      // A next journey's page has nothing of the current journey to mark.
      if (!data.isNextJourneyReveal) JourneyState::SetLobbyLastSeenCellIdx(global);
    }
    if (++counter >= bound) bound = GetPageLevelBoundQry::Execute(q, ++levelCursor - first);
  }
}

void LobbyJourneyPageVisualCtrl::SetBordersByNeighbours(EndlessScrollGridItemCellCtrl& cell,
                                                        const std::vector<int>& grid) const {
  const int row = cell.rowIdx, column = cell.colIdx;
  const auto side = [&](Vec2i direction, int r, int c) {
    const bool inside = r >= 0 && r < kSide && c >= 0 && c < kSide;
    cell.SetBorderActive(direction, !inside || grid[r * kSide + c] == 0);
  };
  side({-1, 0}, row, column - 1);
  side({1, 0}, row, column + 1);
  // Rows are numbered downward while the direction's y points up, so the neighbour above is row −
  // 1.
  side({0, 1}, row - 1, column);
  side({0, -1}, row + 1, column);
}

void LobbyJourneyPageVisualCtrl::HandleLocked(int firstLevel) {
  if (IsNextJourneyReveal) return SetLocked(false);
  const int current = JourneyState::CurrentLevelIndex();
  ZentrioLogger::Log(fmt::format(
      "[JQ][LobbyJourneyPageVisualCtrl][HandleLocked] -> journeyLevelDataIdx: {0}, JourneyState.CurrentLevelIndex: "
      "{1}, isPageUnlocked: {2}",
      firstLevel, current, ToText(current >= firstLevel)));
  const bool locked = current < firstLevel;
  SetLocked(locked);
  if (!locked || !txtUnlockAt) return;
  // The saga-wide number of the page's first level.
  const int saga = SagaState::GetLevelIdx();
  // The gap between the saga index and the journey index is the number of levels before this
  // journey. With saga 57, current 7 and first level 10: 10 + 50 + 1 = 61. A negative saga index
  // adds no offset and gives 11.
  txtUnlockAt->text = fmt::format("{0} {1}", UnlockAtLevelText(), firstLevel + (saga < 0 ? 0 : saga - current) + 1);
}

// When revealed, the clip is prepared under the rule for revealed pages, the mask goes to full
// opacity, and the grid and chests make way for the picture. Otherwise the grid and chests return,
// and the mask stays as it was.
void LobbyJourneyPageVisualCtrl::SetPageCompletedAndRevealed(bool revealed) {
  pageIsRevealed = revealed;
  if (revealed) {
    if (videoCtrl) videoCtrl->PrepareToShow(true, false, true, false);
    gridAlphaMapCtrl->SetFullImageAlpha(1);
  }
  SetActive(gridParent, !revealed);
  SetActive(chestsRoot, !revealed);
  lockedObj->SetActive(false);
  if (gridPageCompletedEffectsCtrl) gridPageCompletedEffectsCtrl->SetRevealedEffectsActive(revealed);
}

// A revealed page that comes into view plays its video again.
void LobbyJourneyPageVisualCtrl::OnViewedPageChanged() {
  if (!pageIsRevealed || !_pageData || !_pageData->associatedJourney) return;
  // Page indices start again in each journey, so the journey must match as well as the page.
  if (_pageData->associatedJourney->journeyId != RecyclingLobbyJourneyState::CurrentlyViewedJourneyId()) return;
  if (RecyclingLobbyJourneyState::Get().CurrentViewedPageIndex.GetValue() != _pageData->journeyPageIndex) return;
  const bool active = _pageData->activeJourney;
  if (videoCtrl) videoCtrl->PrepareToShow(false, !active, active, false);
}

// Comparing columns is enough, since the candidates come from the cell's own row. A row without
// path cells gives false. The answer depends on the numbers that LayOutCells wrote.
bool LobbyJourneyPageVisualCtrl::IsLastJourneyCellInRow(const EndlessScrollGridItemCellCtrl& cell) const {
  const CellList row = GetJourneyCellsInRow(cell.rowIdx);
  const auto last = std::ranges::max_element(row, {}, [](const auto& each) { return each->colIdx; });
  return last != row.end() && (*last)->colIdx == cell.colIdx;
}

bool LobbyJourneyPageVisualCtrl::IsLastJourneyCellOnPage(const EndlessScrollGridItemCellCtrl& cell) const {
  const CellList all = GetJourneyCellsOnPage();
  // gridIdx grows to the right and then upward, so the greatest one is the end of the path.
  const auto last = std::ranges::max_element(all, {}, [](const auto& each) { return each->gridIdx; });
  return last != all.end() && (*last)->gridIdx == cell.gridIdx;
}

CellList LobbyJourneyPageVisualCtrl::GetJourneyCellsInRow(int row) const {
  CellList found;
  for (const auto& cell : cells)
    if (cell->rowIdx == row && cell->journeyLevelIdx >= 0) found.push_back(cell);
  return found;
}

CellList LobbyJourneyPageVisualCtrl::GetJourneyCellsOnPage() const {
  CellList found;
  for (const auto& cell : cells)
    if (cell->journeyLevelIdx >= 0) found.push_back(cell);
  return found;
}

CellList LobbyJourneyPageVisualCtrl::GetCellsForRowIndex(int row) const {
  CellList found;
  for (const auto& cell : cells)
    if (cell->rowIdx == row) found.push_back(cell);
  std::ranges::stable_sort(found, {}, [](const auto& each) { return each->colIdx; });
  return found;
}

// Adds what follows the final page: a teaser while the journey is unfinished, the next journey's
// reveal page once it is completed. Each is kept in its handle after the first time, so later
// passes switch it on again without repeating the offset.
void LobbyJourneyPageVisualCtrl::AddNextJourneyPage() {
  if (!JourneyState::JourneyCompleted()) {
    if (nextJourneyTeaser) {
      nextJourneyTeaser->SetActive(true);
      return;
    }
    if (!nextJourneyTeaserTemplate || !parentObject) return;
    Node& teaser = Instantiate(*parentObject, nextJourneyTeaserTemplate);
    teaser.position.x += teaser.size.x;
    nextJourneyTeaser = teaser;
    return;
  }
  if (!nextJourneyRevealTemplate || !parentObject) return;
  if (!nextJourneyReveal) {
    Node& reveal = Instantiate(*parentObject, nextJourneyRevealTemplate);
    if (_pageData->parentScrollRect) reveal.position.x += _pageData->parentScrollRect->spacing;
    nextJourneyReveal = reveal;
  }
  nextJourneyReveal->SetActive(true);
  if (auto* inner = nextJourneyReveal->Find<LobbyJourneyPageVisualCtrl>(Search::IncludeInactive);
      inner && inner->lobbyJourneyRevealItemCtrl)
    inner->lobbyJourneyRevealItemCtrl->ShowGradientImage();
  LobbyJourneyEvents::Get().LobbyNextJourneyRevealPageCreated.Raise(nextJourneyReveal);
}

void LobbyJourneyPageVisualCtrl::RefreshDebugLabel() {
  if (!text) return;
  const LobbyJourneyPageDataModel* data = _pageData.get();
  // When this is true, the record and its journey are known to be set, which the text below relies
  // on. The page may still be null, and then 0 levels are reported.
  const bool show = GameServerState::Get().GameServerConfig.IsDebugModeEnabled() && data && data->associatedJourney &&
                    data->paginationDataModels && debugConfig &&
                    debugConfig->GetValue(MainDebugCategory::ShowDebugConfig);
  text->GetNode().SetActive(show);
  if (!show) {
    text->text.clear();
    return;
  }
  const LobbyPaginationGridDataModel* page = data->paginationDataModel();
  text->text = fmt::format("Total Data Index: {0} \n", data->totalDataIndex) +
               fmt::format("Saga Seq Idx: {0} \n", data->associatedJourney->sequenceIdx) +
               fmt::format("Journey ID: {0} \n", data->associatedJourney->journeyId) +
               fmt::format("Journey Completed: {0} \n", ToText(data->associatedJourney->isCompleted)) +
               fmt::format("Journey Page index: {0} \n", data->journeyPageIndex) +
               fmt::format("Levels: {0} \n", page ? page->levelCount : 0);
}

}  // namespace Kestrel
