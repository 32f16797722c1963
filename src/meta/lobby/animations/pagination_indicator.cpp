#include "meta/lobby/animations/pagination_indicator.h"

#include "meta/journey/core/journey_pagination_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/lobby/list/lobby_page_queries.h"

namespace Kestrel {
namespace {

void Show(const Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

void RecyclingLobbyJourneyPaginationItemCtrl::OnEnable() {
  Listen(this, RecyclingLobbyJourneyState::Get().CurrentViewedPageIndex.ValueChanged, [this] { HandleSelected(); });
}

void RecyclingLobbyJourneyPaginationItemCtrl::Configure(int journeyId, int pageIndex) {
  journeyId_ = journeyId;
  pageIdx_ = pageIndex;
  SetObjectsBasedOnPageIdx();
  HandleConnectors();
  SetLoadingSpinnerActive(true);
}

void RecyclingLobbyJourneyPaginationItemCtrl::Deconfigure() {
  journeyId_ = pageIdx_ = 0;
  Show(currentObj, true);
  Show(lockedObj, false);
  Show(completedObj, false);
  Show(rightConnectorObj, false);
}

void RecyclingLobbyJourneyPaginationItemCtrl::ShowAward(bool shown) { Show(completedObj, shown); }

void RecyclingLobbyJourneyPaginationItemCtrl::SetCompleted() { ShowAward(true); }

void RecyclingLobbyJourneyPaginationItemCtrl::SetObjectsBasedOnPageIdx() {
  if (SagaState::IsJourneyCompleted(journeyId_) && journeyId_ != SagaState::GetCurrentJourneyId())
    return ShowAward(true);
  const auto pages = JourneyPaginationState::CurrentJourneyPagination();
  if (!pages) return;
  const int currentPage = GetPageIdxBasedOnLevelIdxQry::Execute(*pages, JourneyState::CurrentLevelIndex());
  const int lastSeenPage = JourneyState::LobbyLastSeenPageIdx();
  HandleSelected();
  const auto& reveal = LobbyJourneyPageRevealState::Get();
  const bool waitsForReveal = reveal.PagesToReveal > 0 &&
                              std::ranges::find(reveal.PagesBeingRevealed, pageIdx_) != reveal.PagesBeingRevealed.end();
  if (currentPage < pageIdx_ || waitsForReveal) {
    ShowAward(false);
    Show(currentObj, true);
    return;
  }
  if (lastSeenPage >= pageIdx_) return ShowAward(true);
  Show(currentObj, true);
}

void RecyclingLobbyJourneyPaginationItemCtrl::HandleConnectors() {
  const auto pages = JourneyPaginationState::GetJourneyPagination(journeyId_);
  if (pages && pages->size() > 1 && pageIdx_ < std::ssize(*pages) - 1) Show(rightConnectorObj, true);
}

void RecyclingLobbyJourneyPaginationItemCtrl::HandleSelected() {
  Show(selectedObj, pageIdx_ == RecyclingLobbyJourneyState::Get().CurrentViewedPageIndex.GetValue());
}

void RecyclingLobbyJourneyPaginationItemCtrl::SetLoadingSpinnerActive(bool active) {
  if (!loadedContainer || !loadingSpinnerContainer) return;
  loadedContainer->SetActive(!active);
  loadingSpinnerContainer->SetActive(active);
}

void RecyclingLobbyJourneyPaginationIndicatorCtrl::SetJourneyId(int journeyId) {
  journeyId_ = journeyId;
  ResetCurrentItems();
  CreatePageItems();
  SetContainerVisibility(true);
}

void RecyclingLobbyJourneyPaginationIndicatorCtrl::SetContainerVisibility(bool visible) {
  Show(pageContainer, visible);
}

void RecyclingLobbyJourneyPaginationIndicatorCtrl::RefreshAfterPageRevealed() {
  for (const auto& item : items_)
    if (item) item->SetObjectsBasedOnPageIdx();
}

void RecyclingLobbyJourneyPaginationIndicatorCtrl::OnCurrentJourneyFullyRevealed() {
  for (const auto& item : items_)
    if (item) item->SetCompleted();
}

void RecyclingLobbyJourneyPaginationIndicatorCtrl::ResetCurrentItems() {
  for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
    if (!*item) continue;
    (*item)->Deconfigure();
    (*item)->GetNode().SetActive(false);
  }
}

void RecyclingLobbyJourneyPaginationIndicatorCtrl::PrewarmPaginationItems() {
  for (int i = 0; i < paginationPrewarmAmount; ++i) CreatePaginationItem();
}

void RecyclingLobbyJourneyPaginationIndicatorCtrl::CreatePaginationItem() {
  if (!pageContainer || !pageTemplate) return;
  Node& dot = Instantiate(*pageContainer, pageTemplate);
  if (auto* item = dot.Find<RecyclingLobbyJourneyPaginationItemCtrl>(Search::IncludeInactive)) {
    items_.emplace_back(item);
    dot.SetActive(false);
  }
}

void RecyclingLobbyJourneyPaginationIndicatorCtrl::CreatePageItems() {
  const auto pages = JourneyPaginationState::GetJourneyPagination(journeyId_);
  if (!pages) return;
  while (std::ssize(items_) < std::ssize(*pages) && pageContainer && pageTemplate) CreatePaginationItem();
  for (int i = 0; i < std::ssize(*pages) && i < std::ssize(items_); ++i) {
    if (!items_[i]) continue;
    items_[i]->GetNode().SetActive(true);
    items_[i]->Configure(journeyId_, i);
  }
  // TODO(awards): the award pictures from the journey's rewards bundle; until then no dot waits for them.
  for (const auto& item : items_)
    if (item) item->SetLoadingSpinnerActive(false);
}

}  // namespace Kestrel
