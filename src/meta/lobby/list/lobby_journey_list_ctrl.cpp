/*
 * Turns saga and pagination state into one flat vector of page records, serves them to the
 * recycling list as its data source, and runs the reveals as routines driven by lobby events.
 * OnStart builds the records, jumps to the starting page and then checks for a pending reveal.
 * After a grid reveal, control goes either to a scroll to the next page or through
 * RevealNextJourney and PrepareNewJourney to a scene reload. The routines share
 * LobbyJourneyPageRevealState, and they test the list handle after waits because the list may be
 * gone by then.
 */
#include "meta/lobby/list/lobby_journey_list_ctrl.h"

#include "kit/bundles/asset_bundle_manager.h"
#include "kit/core/sdk.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/core/journey_caching_state.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_levels_loading.h"
#include "meta/journey/core/journey_services.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/lobby/animations/journey_banner.h"
#include "meta/lobby/animations/pagination_indicator.h"
#include "meta/lobby/pages/lobby_journey_page_grid_reveal.h"
#include "meta/lobby/pages/lobby_journey_page_video.h"
#include "meta/lobby/pages/lobby_journey_page_visual.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/download_orchestrator.h"
#include "shared/content/shipped_bundles.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/data/config_providers.h"
#include "shared/palefern/singletons.h"
#include "shared/services/logger.h"
#include "shared/shell/event_hubs.h"
#include "shared/shell/popup_sequence.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

constexpr int kMissingBundlePriority = 1073741823;

void Log(const std::string& text) { ZentrioLogger::Log(text); }
void LogError(const std::string& text) { ZentrioLogger::LogError(text); }

// Shows the bundle's pages on a later visit, once it has arrived.
void AddDownloadedBundleToVisualData(const std::string& bundleId) {
  Log("[QAV-2660-Lobby] Bundle has been downloaded, attempting to add to visual data: " + bundleId);
  auto& bundles = Corvane::SDK::AssetBundles();
  // The end of a download does not prove that the bundle arrived, and the string passed to the
  // callback is ignored, so the cache is asked instead.
  if (!bundles.IsBundleCached(bundleId)) return;
  if (const auto bundle = bundles.LoadCachedAssetBundle(bundleId)) {
    Log("[QAV-2660-Lobby] adding bundle to visual data: " + bundleId);
    VisualDataAssetBundleState::AddBundle(bundleId, bundle);
  }
}

}  // namespace

void LobbyJourneyRecyclableScrollRectCtrl::SetCell(Component& cell, int index) {
  if (index >= GetItemCount())
    return LogError(fmt::format("Trying to set cell at index {} but its outside of cells bounds.", index));
  if (auto* page = dynamic_cast<LobbyJourneyPageCtrl*>(&cell)) page->ConfigureCell(lobbyJourneyPages[index]);
}

void LobbyJourneyRecyclableScrollRectCtrl::OnCreate() { LobbyJourneyPageRevealState::Get().LevelSpriteIdx = 0; }

void LobbyJourneyRecyclableScrollRectCtrl::OnEnable() {
  auto& events = LobbyJourneyEvents::Get();
  Listen(this, events.BeginLobbyJourneyCellReveal,
         [this](auto cells, int dataIndex) { OnBeginLobbyJourneyCellReveal_IE(std::move(cells), dataIndex); });
  Listen(this, events.LobbyGridRevealComplete, [this](LobbyPageHandle page) { OnLobbyGridRevealComplete_IE(page); });
  Listen(this, events.LobbyNextJourneyRevealPageCreated,
         [this](Handle<Node> page) { OnLobbyNextJourneyRevealPageCreated(page); });
  Listen(this, events.LobbyJourneyRevealComplete, [this] { PrepareNewJourney(); });
  Listen(this, events.LobbyJourneyRevealBannerInComplete, [this] { DoBannerTransitionInComplete(); });
}

void LobbyJourneyRecyclableScrollRectCtrl::OnStart() {
  // The order matters: Initialize hands this object to the list as its data source, so the records
  // must exist by then, and GoToIndex uses the index that InitializeData worked out. Without a
  // list, no reveal is checked for either.
  InitializeData();
  if (!_recyclableScrollRect) return LogError("[LobbyJourneyRecyclableScrollRectCtrl] -> no page list");
  _recyclableScrollRect->Initialize(*this);
  InitializeSnapping();
  _recyclableScrollRect->GoToIndex(lobbyLastSeenPageIndex);
  CheckForJourneyReveal();
}

void LobbyJourneyRecyclableScrollRectCtrl::InitializeSnapping() {
  const auto config = CurrentConfig<SnappingScrollConfig>();
  const SnappingScrollConfig values = config ? *config : SnappingScrollConfig{};
  if (_recyclableScrollRect)
    _recyclableScrollRect->InitialiseSnapping(values.enabled, values.maxMagnitudeForSnap, values.snapSpeed);
}

// Takes the next index and advances the caller's counter. While the list is built, every record
// made is also appended, so totalDataIndex equals its position in lobbyJourneyPages, which
// scrolling relies on.
LobbyPagePtr LobbyJourneyRecyclableScrollRectCtrl::NewRecord(int& totalDataIndex) const {
  auto record = std::make_shared<LobbyJourneyPageDataModel>();
  record->parentScrollRect = _recyclableScrollRect;
  record->primaryViewedJourneyCtrl = primaryViewedJourneyCtrl;
  record->totalDataIndex = totalDataIndex++;
  return record;
}

// Appends one record per page, all sharing the same pages vector. The caller carries first from
// journey to journey, so among these pages just the very first in the list lacks a left connector;
// a skipped journey leaves it true for the next one.
void LobbyJourneyRecyclableScrollRectCtrl::AddJourneyPages(const SagaJourneyPtr& journey, const JourneyPagesPtr& pages,
                                                           bool active, int& totalDataIndex, bool& first) {
  for (int i = 0; i < std::ssize(*pages); ++i) {
    LobbyPagePtr record = NewRecord(totalDataIndex);
    record->associatedJourney = journey;
    record->paginationDataModels = pages;
    record->journeyPageIndex = i;
    record->activeJourney = active;
    record->isFirstPage = first;
    record->leftConnector = !first;
    // Both flags are set together, on the last page of the active journey: with four pages, at i
    // == 3. Finished journeys get neither.
    record->rightConnector = record->isFinalPage = active && i == std::ssize(*pages) - 1;
    first = false;
    lobbyJourneyPages.push_back(record);
    // The size now counts the finished pages plus this one. With five finished pages it is 6, so a
    // last seen index of -1 opens on 5, the journey's first page, and 1 opens on 7, its third.
    if (active && i == 0)
      lobbyLastSeenPageIndex = static_cast<int>(lobbyJourneyPages.size()) + JourneyState::LobbyLastSeenPageIdx();
  }
}

// Whether the journey's pages could be listed in this visit.
bool LobbyJourneyRecyclableScrollRectCtrl::AddCompletedJourney(const SagaJourneyPtr& journey, int& totalDataIndex,
                                                               bool& first) {
  const int id = journey->journeyId;
  auto pages = JourneyPaginationState::GetJourneyPagination(id);
  // Pagination is looked for in memory, then in the stored JSON. With neither, a download is
  // started and the journey is left out, as nothing here rebuilds the list when the data comes.
  if (!pages) {
    if (JourneyCachingState::GetJsonCachedDataByJourneyId(id).empty()) {
      LogError(
          fmt::format("[QAV-2660-Lobby] -> Can't find pagination data for journeyID: {}. Cached Exist: {}. "
                      "Attempting to download: {}.",
                      id, ToText(false), ToText(true)));
      DownloadAndCachePreviousMissingJourneyCmd::Execute(id);
      return false;
    }
    JourneyPaginationState::LoadCachedJourneyPaginationData(id);
    if (!(pages = JourneyPaginationState::GetJourneyPagination(id))) {
      LogError(
          fmt::format("[QAV-2660-Lobby] Can't find pagination data for journeyID: {}. Cached Exist: {}. Failed "
                      "to load Cached data.",
                      id, ToText(true)));
      return false;
    }
  }
  const std::string& bundleId = journey->assetBundleMain;
  if (pages->empty() || bundleId.empty()) return false;
  auto& bundles = Corvane::SDK::AssetBundles();
  if (!bundles.IsBundleCached(bundleId)) {
    const auto request = AddAssetBundleToQueueCmd::Execute(bundleId, kMissingBundlePriority);
    LogError(
        fmt::format("[QAV-2660-Lobby] Missing journey bundle for previous journey. id: {}, bundle: {}. "
                    "Attempting to download now.",
                    id, bundleId));
    // Tied to the shared helper rather than to this component, and with its own copy of the id,
    // the callback does not need this list to be alive.
    if (request)
      request->OnComplete.Subscribe(Palefern::RoutineHelper::Instance(),
                                    [bundleId](const std::string&) { AddDownloadedBundleToVisualData(bundleId); });
    return false;
  }
  if (bundles.IsBundleFailed(bundleId)) return false;
  // A cached bundle may still be unknown to the visual data. It is registered before any record is
  // added, and if it cannot be loaded the whole journey is left out.
  if (!VisualDataAssetBundleState::IsBundleConfigured(bundleId)) {
    LogError("[QAV-2660-Lobby] Bundle is not configured in visual data: " + bundleId);
    const auto bundle = bundles.LoadCachedAssetBundle(bundleId);
    if (!bundle) return false;
    LogError("[QAV-2660-Lobby] Bundle is being configured in visual data: " + bundleId);
    VisualDataAssetBundleState::AddBundle(bundleId, bundle);
  }
  AddJourneyPages(journey, pages, false, totalDataIndex, first);
  return true;
}

void LobbyJourneyRecyclableScrollRectCtrl::InitializeData() {
  auto& reveal = LobbyJourneyPageRevealState::Get();
  // Counts left from an earlier visit would pass for pending reveals: LoadNextJourneyFallback
  // reads PagesToReveal to tell whether one is due.
  reveal.PagesToReveal = reveal.CellsToReveal = 0;
  reveal.PagesBeingRevealed.clear();
  lobbyJourneyPages.clear();

  const auto completed = SagaState::GetCompletedJourneys();
  const SagaJourneyPtr current = SagaState::GetSagaJourneyFromCurrentJourney();
  int totalDataIndex = 0;
  bool first = true;
  if (completed) {
    Log(
        fmt::format("[JQ][QAV-2660-Lobby][LobbyJourneyRecyclableScrollRectCtrl][InitializeData] -> "
                    "allCompletedJourneys: {}",
                    completed->size()));
    // The current journey is skipped by pointer, as its pages are added last with the active flag.
    // The result of AddCompletedJourney can be ignored: a journey that cannot be shown adds no
    // records and leaves no gap in the indices.
    for (const SagaJourneyPtr& journey : *completed)
      if (journey && journey != current) AddCompletedJourney(journey, totalDataIndex, first);
  }
  // Not clamped: past the last page the list shows beyond its end, until the next journey is revealed.
  lobbyLastSeenPageIndex = std::max(GetItemCount() - 1, 0) + JourneyState::LobbyLastSeenPageIdx();
  // For the single-page endings: appends the page, then overrides the index above so that the
  // lobby opens on it. With five finished pages the new record is at 5, and the count of 6 gives
  // 5.
  const auto finish = [&](void (LobbyJourneyRecyclableScrollRectCtrl::*create)(int&)) {
    (this->*create)(totalDataIndex);
    lobbyLastSeenPageIndex = GetItemCount() - 1;
  };

  if (!current) return finish(&LobbyJourneyRecyclableScrollRectCtrl::CreateMoreJourneysComingSoonPageData);
  const int id = current->journeyId;
  auto pages = JourneyPaginationState::GetJourneyPagination(id);
  if (!pages) {
    const bool cached = !JourneyCachingState::GetJsonCachedDataByJourneyId(id).empty();
    Log(fmt::format("[QAV-2660-Lobby] Can't find pagination data for Current Journey: {}. Cached Exist: {}.", id,
                    ToText(cached)));
    if (cached) {
      JourneyPaginationState::LoadCachedJourneyPaginationData(id);
      pages = JourneyPaginationState::GetJourneyPagination(id);
    }
    if (!pages || pages->empty()) {
      Log(fmt::format("[QAV-2660-Lobby] The current journey data for journey {} is not downloaded yet.", id));
      return finish(&LobbyJourneyRecyclableScrollRectCtrl::CreateOfflinePageData);
    }
  }
  const bool shipped = HasShippedBundleLoadedQry::Execute(current->assetBundleMain);
  const bool cached = IsBundleCachedQry::Execute(current->assetBundleMain);
  if (!shipped && !cached) {
    Log(fmt::format("[QAV-2660-Lobby] Current journey {} has no art: bundle {}, shipped {}, cached {}", id,
                    current->assetBundleMain, ToText(shipped), ToText(cached)));
    return finish(&LobbyJourneyRecyclableScrollRectCtrl::CreateOfflinePageData);
  }
  Log(fmt::format("[QAV-2661-Lobby] -> In Progress Journey: {}, paginationData: {}", id, pages->size()));
  AddJourneyPages(current, pages, true, totalDataIndex, first);
  for (const LobbyPagePtr& record : lobbyJourneyPages)
    if (record->totalDataIndex == lobbyLastSeenPageIndex) record->forceSynchronousLoad = true;
  reveal.PagesToReveal = reveal.CellsToReveal = 0;
}

void LobbyJourneyRecyclableScrollRectCtrl::CreateOfflinePageData(int& totalDataIndex) {
  LobbyPagePtr record = NewRecord(totalDataIndex);
  record->leftConnector = record->isOfflinePage = true;
  lobbyJourneyPages.push_back(record);
}

void LobbyJourneyRecyclableScrollRectCtrl::CreateMoreJourneysComingSoonPageData(int& totalDataIndex) {
  LobbyPagePtr record = NewRecord(totalDataIndex);
  record->leftConnector = record->isMoreJourneysComingSoonPage = true;
  lobbyJourneyPages.push_back(record);
}

void LobbyJourneyRecyclableScrollRectCtrl::CheckForJourneyReveal() {
  // Raised with true here, and with false once the banner is in or when PrepareNewJourney gives
  // up.
  if (JourneyState::JourneyCompleted() && AwardsState::AwardIsPending())
    LobbyJourneyEvents::Get().WaitingOnReveal.Raise(true);
  if (const auto next = GetNextSagaJourneyQry::Execute()) JourneyPaginationState::SetNextJourneyById(next->ID);
  LoadNextJourneyFallback();
}

Routine LobbyJourneyRecyclableScrollRectCtrl::LoadNextJourneyFallback() {
  // Gives a normal reveal one second to announce itself. If the journey is complete, yet no pages
  // are counted for reveal and no new journey is being revealed, the next journey is started from
  // here, so the lobby does not stay on a finished one.
  co_await Seconds(1);
  if (JourneyState::JourneyCompleted() && LobbyJourneyPageRevealState::Get().PagesToReveal == 0 &&
      !revealingNewJourney) {
    Log("loadNextJourneyFallback!!!!!");
    RevealNextJourney();
  }
}

// Brings the page into view before its cells are revealed. A showing popup holds this back, and
// the frame after GoToIndex gives the list time to bind a cell to the page before
// GetCellFromDataIndex asks for it.
Routine LobbyJourneyRecyclableScrollRectCtrl::OnBeginLobbyJourneyCellReveal_IE(
    std::vector<Handle<EndlessScrollGridItemCellCtrl>> cells, int dataIndex) {
  co_await EndOfFrame();
  while (PopupSequenceCtrl::GetPopupSequenceCtrl().PopupSequenceShowing) co_await NextFrame();
  if (!_recyclableScrollRect) co_return;
  _recyclableScrollRect->GoToIndex(dataIndex);
  co_await NextFrame();
  if (!_recyclableScrollRect) co_return;
  if (auto* page = _recyclableScrollRect->GetCellFromDataIndex(dataIndex); page && _gridRevealCtrl) {
    // Stored before the reveal starts, so that its completion handler can match the cell and take
    // this record.
    revealed_ = {page, page->GetData()};
    _gridRevealCtrl->ProcessJourneyCellReveal(std::move(cells), page);
  }
}

Routine LobbyJourneyRecyclableScrollRectCtrl::OnLobbyGridRevealComplete_IE(LobbyPageHandle page) {
  auto& events = LobbyJourneyEvents::Get();
  revealingNewPage = true;
  events.NewJourneyPageBeingRevealed.Raise();
  if (_recyclableScrollRect) _recyclableScrollRect->SetSnappingEnabled(false);

  // Read once, before the waits below, so that both later branches act on the same answer.
  const bool completed = JourneyState::JourneyCompleted();
  // The record that the reveal started on, not the cell's: the cell may have been recycled for another page since.
  const LobbyPagePtr record = page && revealed_.first == page ? std::exchange(revealed_, {}).second
                              : page                          ? page->GetData()
                                                              : nullptr;
  const int totalDataIndex = record ? record->totalDataIndex : 0;
  const auto pages = JourneyPaginationState::CurrentJourneyPagination();
  const int pageCount = pages ? static_cast<int>(pages->size()) : 0;
  const std::optional<bool> more = SagaState::HasMoreJourneys();
  LobbyJourneyPageRevealState::Get().HasCellsToReveal = false;
  // Queued now and run when a scroll ends, so revealingNewPage stays true through the delay and
  // the scroll as well as the reveal.
  scrollToPageCompleted_.push_back([this] {
    revealingNewPage = false;
    LobbyJourneyEvents::Get().NewJourneyPageFinishedRevealing.Raise();
  });
  if (completed) {
    events.CurrentJourneyFullyRevealed.Raise();
  } else {
    LobbyJourneyPageRevealState::Get().PagesBeingRevealed.clear();
    if (primaryViewedJourneyCtrl && primaryViewedJourneyCtrl->paginationIndicatorCtrl)
      primaryViewedJourneyCtrl->paginationIndicatorCtrl->RefreshAfterPageRevealed();
  }
  const LobbyPaginationGridDataModel* shown = record ? record->paginationDataModel() : nullptr;
  // If the page has a reveal video, the routine waits for it to end. The wait also stops when the
  // cell is gone or shows another record, since a recycled cell could otherwise hold it up on a
  // different page's video.
  if (shown && record->associatedJourney &&
      HasRevealVideoForPageQry::Execute(record->associatedJourney->assetBundleVideo, shown->journeyImageName)) {
    const auto revealing = [&page, &record] {
      const LobbyJourneyPageVisualCtrl* visual = page ? page->PageVisualCtrl() : nullptr;
      return visual && visual->PageData() == record && visual->videoCtrl && visual->videoCtrl->Revealing();
    };
    while (revealing()) co_await NextFrame();
  }
  if (completed) {
    // The count is one past the last page's index. With five finished pages and four in this
    // journey, InitializeData would then give 6 + 4 = 10, beyond the last record at 8, until
    // PerformLoadingOfNewJourney resets the value.
    JourneyState::SetLobbyLastSeenPageIdx(pageCount);
    // An unknown answer counts as yes; HandleV7Reveal copes with there being no next pagination.
    if (more.value_or(true)) {
      RevealNextJourney();
    } else {
      Log("[JQ][EndlessScrollListCtrl][LobbyGridRevealComplete] -> isJourneyCompleted - shouldRevelNext false");
      JourneyEvents::Get().ForceReloadLobby.Raise();
    }
  } else {
    // Snapping was switched off above and returns when the scroll has ended, so that it cannot
    // pull against the movement.
    scrollToPageCompleted_.push_back([this] {
      if (_recyclableScrollRect) _recyclableScrollRect->SetSnappingEnabled(true);
    });
    ScrollToPageAfterDelay(totalDataIndex + 1);
  }
  if (JourneyPaginationState::Get().CouldShowReviewUs) ReviewUsEvents::Get().OnShowReviewUs.Raise();
  co_return;
}

Routine LobbyJourneyRecyclableScrollRectCtrl::ScrollToPageAfterDelay(int pageToScrollTo) {
  scrollingToPage = true;
  co_await Seconds(delayAfterReveal);
  if (_recyclableScrollRect) _recyclableScrollRect->ScrollToIndex(pageToScrollTo, [this] { ScrollToPageCompleted(); });
}

void LobbyJourneyRecyclableScrollRectCtrl::ScrollToPageCompleted() {
  scrollingToPage = false;
  // Taking the vector out first means that each callback runs once, and that one which queues
  // another does not alter the vector being walked.
  for (const auto& callback : std::exchange(scrollToPageCompleted_, {})) callback();
}

void LobbyJourneyRecyclableScrollRectCtrl::RevealNextJourney() {
  LobbyJourneyEvents::Get().NewJourneyBeingRevealed.Raise();
  // Set before the routine starts; it keeps LoadNextJourneyFallback from starting a second reveal.
  revealingNewJourney = true;
  HandleV7Reveal();
}

Routine LobbyJourneyRecyclableScrollRectCtrl::HandleV7Reveal() {
  const auto pages = JourneyPaginationState::NextJourneyPagination();
  co_await Seconds(delayAfterReveal);
  if (!pages) {
    Log("[JQ][EndlessScrollSlotListCtrlNextJourneyLogic][HandleV7Reveal] -> nextJourneyPagination = null. All "
        "journeys completed?");
    // The flag stands just while the load is set going: ReloadLobby lowers it again before the
    // scene reloads.
    SagaState::Get().HACK_IsReloadWhenNewJourney = true;
    PerformLoadingOfNewJourney();
    ReloadLobby();
    co_return;
  }
  // Without a reveal page there is nothing to hand to LobbyJourneyReveal, so a three-second timer
  // raises LobbyJourneyRevealComplete instead, and PrepareNewJourney follows from that event. The
  // content scroll started below takes two seconds and so normally ends first.
  if (_nextJourneyRevealPageCtrl)
    LobbyJourneyEvents::Get().LobbyJourneyReveal.Raise(_nextJourneyRevealPageCtrl);
  else
    TriggerJourneyRevealComplete_IE();
  if (primaryViewedJourneyCtrl && primaryViewedJourneyCtrl->revealAnimationCtrl)
    primaryViewedJourneyCtrl->revealAnimationCtrl->TransitionOut();
  ScrollToNextJourneyPage();
  // PrepareNewJourney keeps waiting while this is set, so it has to be up by the time
  // LobbyJourneyRevealComplete is raised.
  LobbyJourneyPageRevealState::Get().WaitingOnJourneyDataSet = true;
}

Routine LobbyJourneyRecyclableScrollRectCtrl::TriggerJourneyRevealComplete_IE() {
  co_await Seconds(3);
  LobbyJourneyEvents::Get().LobbyJourneyRevealComplete.Raise();
}

// Moves the content by one spacing over two seconds, with the list and its snapping off so that
// neither works against the move. The list is not switched on again here; the lobby's reload
// follows.
void LobbyJourneyRecyclableScrollRectCtrl::ScrollToNextJourneyPage() {
  if (!_recyclableScrollRect) return;
  _recyclableScrollRect->SetSnappingEnabled(false);
  _recyclableScrollRect->SetEnabled(false);
  ScrollContentBy(-_recyclableScrollRect->spacing, 2);
}

// Linear, and on this component: the list itself is switched off meanwhile.
Routine LobbyJourneyRecyclableScrollRectCtrl::ScrollContentBy(float distance, float seconds) {
  float elapsed = 0, applied = 0;
  // Each frame applies just the difference from the last position. For a distance of -100 over 2
  // seconds, 0.5 seconds gives -25 and 1 second gives -50, so the second step moves by -25. The
  // clamp stops the total at -100 when the last frame overshoots.
  while (elapsed < seconds && _recyclableScrollRect) {
    elapsed += Time::Get().delta;
    const float moved = distance * std::clamp(elapsed / seconds, 0.f, 1.f);
    _recyclableScrollRect->MoveContent(moved - applied);
    applied = moved;
    co_await NextFrame();
  }
  for (const auto& callback : scrollToPageCompleted_) callback();
}

// Finds the page component even when it is inactive, and fills it with a record of the next
// journey. That record is not added to lobbyJourneyPages: with nine pages it gets index 9, one
// past the end, so the list does not serve it.
void LobbyJourneyRecyclableScrollRectCtrl::OnLobbyNextJourneyRevealPageCreated(Handle<Node> pageObject) {
  _nextJourneyRevealObject = pageObject;
  _nextJourneyRevealPageCtrl = pageObject ? pageObject->Find<LobbyJourneyPageCtrl>(Search::IncludeInactive) : nullptr;
  const auto next = GetNextSagaJourneyQry::Execute();
  if (!_nextJourneyRevealPageCtrl || !next) return;
  if (auto* visual = _nextJourneyRevealPageCtrl->PageVisualCtrl()) visual->IsNextJourneyReveal = true;
  int totalDataIndex = GetItemCount();
  LobbyPagePtr record = NewRecord(totalDataIndex);
  record->associatedJourney = SagaState::GetSagaJourneyFromJourneyId(next->ID);
  record->paginationDataModels = JourneyPaginationState::NextJourneyPagination();
  record->activeJourney = record->isNextJourneyReveal = true;
  _nextJourneyRevealPageCtrl->ConfigureCell(record);
}

// The next journey's levels may never come: after a failed download, or a limit, the lobby reloads on what it has
// rather than wait with its list switched off.
Routine LobbyJourneyRecyclableScrollRectCtrl::PrepareNewJourney() {
  if (_recyclableScrollRect) _recyclableScrollRect->SetSnappingEnabled(false);
  PerformLoadingOfNewJourney();
  co_await NextFrame();
  _nextJourneyRevealObject = nullptr;
  _nextJourneyRevealPageCtrl = nullptr;
  if (primaryViewedJourneyCtrl && primaryViewedJourneyCtrl->paginationIndicatorCtrl)
    primaryViewedJourneyCtrl->paginationIndicatorCtrl->ResetCurrentItems();

  const double limit = Time::Get().now + kNewJourneyWaitLimitSeconds;
  // The art failed, or the levels' load ended without a journey: neither the download nor a stored copy gave one.
  const auto failed = [] {
    const auto journey = SagaState::GetSagaJourneyFromCurrentJourney();
    const bool artFailed = journey && !journey->assetBundleMain.empty() &&
                           Corvane::SDK::AssetBundles().IsBundleFailed(journey->assetBundleMain);
    // While WaitingOnJourneyDataSet is up, a missing model means that loading goes on; once it is
    // down, a missing model is final.
    return artFailed ||
           (!LobbyJourneyPageRevealState::Get().WaitingOnJourneyDataSet && !JourneyState::GetJourneyDataModel());
  };
  while (!JourneyState::GetJourneyDataModel() || LobbyJourneyPageRevealState::Get().WaitingOnJourneyDataSet) {
    // A wait begun at 100 seconds is given up at 130. Giving up lowers WaitingOnReveal itself,
    // because the banner's transition, which leads to that on the normal path, is not reached.
    if (failed() || Time::Get().now >= limit) {
      ZentrioLogger::LogError(
          "[JQ][LobbyJourneyRecyclableScrollRectCtrl][PrepareNewJourney] -> the new journey did "
          "not arrive; reloading the lobby");
      LobbyJourneyEvents::Get().WaitingOnReveal.Raise(false);
      ReloadLobby();
      co_return;
    }
    co_await NextFrame();
  }
  RecyclingLobbyJourneyState::Get().CurrentViewedPageIndex.SetValue(0, false);
  // Called directly, as OnViewedJourneyChanged ignores changes once the journey in progress is
  // fully revealed.
  if (primaryViewedJourneyCtrl) primaryViewedJourneyCtrl->SetViewedJourney(SagaState::GetCurrentJourneyId());
  if (primaryViewedJourneyCtrl && primaryViewedJourneyCtrl->revealAnimationCtrl)
    primaryViewedJourneyCtrl->revealAnimationCtrl->TransitionIn();
}

Routine LobbyJourneyRecyclableScrollRectCtrl::DoBannerTransitionInComplete() {
  LobbyJourneyEvents::Get().WaitingOnReveal.Raise(false);
  ReloadLobby();
  co_await NextFrame();
}

void LobbyJourneyRecyclableScrollRectCtrl::PerformLoadingOfNewJourney() {
  Log("[JQ][LobbyJourneyRecyclableScrollRectCtrl_NextJourneyLogic][PerformLoadingOfNewJourney]");
  // The old journey's progress must go, or the lobby would open part-way through the new one. With
  // -1, the next build takes the size at the first active page less one, which is that page's own
  // index.
  JourneyState::SetLobbyLastSeenPageIdx(-1);
  JourneyState::SetLobbyLastRevealedCellIdx(-1);
  JourneyState::SetLastSeenLevelIndex(-1);
  JourneyState::SetLobbyLastSeenCellIdx(-1);
  JourneyLoadingState::Get().CurrentJourneyLoadingState = JourneyLoadingStates::CompletedActivationJourney;
  ActivationJourneyState::SetCompleted();
  ActivationJourneyState::Clear();
  ClearCurrentJourneyAndLoadNewJourneyCmd::Execute();
}

void LobbyJourneyRecyclableScrollRectCtrl::ReloadLobby() {
  SagaState::Get().JustLoadedNewJourney = true;
  SagaState::Get().HACK_IsReloadWhenNewJourney = false;
  ReloadCurrentSceneCmd::Execute();
}

void RecyclingLobbyJourneyPrimaryViewedJourneyCtrl::OnEnable() {
  auto& events = LobbyJourneyEvents::Get();
  Listen(this, events.CurrentJourneyFullyRevealed, [this] { OnCurrentJourneyFullyRevealed(); });
  Listen(this, events.ViewedJourneyChanged, [this](int id) { OnViewedJourneyChanged(id); });
}

void RecyclingLobbyJourneyPrimaryViewedJourneyCtrl::OnViewedJourneyChanged(int journeyId) {
  // Once _revealingNewJourney is set, list movement no longer changes the banner or dots. An id of
  // -1 is ignored, while 0, which a record without a journey reports, hides both.
  if (journeyId == -1 || _revealingNewJourney) return;
  if (journeyId == 0) {
    if (bannerCtrl) bannerCtrl->SetContainerVisibility(false);
    if (paginationIndicatorCtrl) paginationIndicatorCtrl->SetContainerVisibility(false);
    return;
  }
  SetViewedJourney(journeyId);
}

void RecyclingLobbyJourneyPrimaryViewedJourneyCtrl::OnCurrentJourneyFullyRevealed() {
  _revealingNewJourney = true;
  if (paginationIndicatorCtrl) paginationIndicatorCtrl->OnCurrentJourneyFullyRevealed();
}

void RecyclingLobbyJourneyPrimaryViewedJourneyCtrl::SetViewedJourney(int journeyId) {
  if (paginationIndicatorCtrl) paginationIndicatorCtrl->SetJourneyId(journeyId);
  if (bannerCtrl) {
    bannerCtrl->SetJourneyId(journeyId);
    bannerCtrl->SetContainerVisibility(true);
  }
}

}  // namespace Kestrel
