/*
 * Shows one dot for each page of a journey, with its progress, selection and award picture. The
 * indicator keeps its dots in a pool that grows on demand and is reused between journeys:
 * SetJourneyId resets the pool, configures the dots it needs and requests the rewards bundle,
 * whose callback fills in the pictures. The dots follow the viewed page by event, but their
 * progress is read only when SetObjectsBasedOnPageIdx runs, so the indicator has to refresh them
 * after a page reveal.
 */
#include "meta/lobby/animations/pagination_indicator.h"

#include "meta/journey/awards/award_views.h"
#include "meta/journey/core/journey_pagination_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/core/lobby_page_queries.h"
#include "meta/journey/core/visual_data_assets.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/lobby/animations/award_reveals.h"
#include "shared/content/visual_data_bundles.h"

namespace Kestrel {
namespace {

void Show(const Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

void RecyclingLobbyJourneyPaginationItemCtrl::OnEnable() {
  Listen(this, RecyclingLobbyJourneyState::Get().CurrentViewedPageIndex.ValueChanged, [this] {
    HandleSelected();
    if (awardLandedCtrl) awardLandedCtrl->UpdateIndex(pageIdx_);
  });
}

void RecyclingLobbyJourneyPaginationItemCtrl::Configure(int journeyId, int pageIndex) {
  // Both ids are stored first, because the calls below read them.
  journeyId_ = journeyId;
  pageIdx_ = pageIndex;
  if (awardLandedCtrl) awardLandedCtrl->UpdateIndex(pageIdx_);
  SetObjectsBasedOnPageIdx();
  HandleConnectors();
  SetLoadingSpinnerActive(true);
}

void RecyclingLobbyJourneyPaginationItemCtrl::Deconfigure() {
  journeyId_ = pageIdx_ = 0;
  Show(currentObj, true);
  Show(lockedObj, false);
  Show(completedObj, false);
  // HandleConnectors only ever turns the connector on. Without this, dot 2 of a five-page journey
  // would keep its connector as the last dot of a three-page one.
  Show(rightConnectorObj, false);
  if (awardImageCtrl) awardImageCtrl->DeconfigureImages();
  if (awardLandedCtrl) awardLandedCtrl->Deconfigure();
}

void RecyclingLobbyJourneyPaginationItemCtrl::SetAwardImageSprite(const Sprite& sprite) {
  if (!awardImageCtrl) return;
  // An empty sprite ends the spinner too, so a dot without a picture does not seem to load for
  // good.
  SetLoadingSpinnerActive(false);
  awardImageCtrl->SetAwardImages(sprite);
}

void RecyclingLobbyJourneyPaginationItemCtrl::ShowAward(bool shown) {
  Show(completedObj, shown);
  if (awardImageCtrl) awardImageCtrl->SetImageActive(shown);
}

void RecyclingLobbyJourneyPaginationItemCtrl::SetCompleted() { ShowAward(true); }

void RecyclingLobbyJourneyPaginationItemCtrl::SetObjectsBasedOnPageIdx() {
  // Journeys finished earlier have all their awards and need no look at the pages. The current
  // journey is judged page by page even when it is completed, since its reveals may still be under
  // way.
  if (SagaState::IsJourneyCompleted(journeyId_) && journeyId_ != SagaState::GetCurrentJourneyId())
    return ShowAward(true);
  const auto pages = JourneyPaginationState::CurrentJourneyPagination();
  if (!pages) return;
  const int currentPage = GetPageIdxBasedOnLevelIdxQry::Execute(*pages, JourneyState::CurrentLevelIndex());
  const int lastSeenPage = JourneyState::LobbyLastSeenPageIdx();
  HandleSelected();
  const auto& reveal = LobbyJourneyPageRevealState::Get();
  // A page in the list of reveals is held back although the player's level has already passed it,
  // so its award does not show ahead of the animation.
  const bool waitsForReveal = reveal.PagesToReveal > 0 &&
                              std::ranges::find(reveal.PagesBeingRevealed, pageIdx_) != reveal.PagesBeingRevealed.end();
  if (currentPage < pageIdx_ || waitsForReveal) {
    ShowAward(false);
    Show(currentObj, true);
    return;
  }
  // With the player on page 2 and page 1 last seen, dots 0 and 1 show their awards, dot 2 only its
  // current object, and dot 3 was handled above. Once page 2 has been seen, dot 2 shows its award
  // as well.
  if (lastSeenPage >= pageIdx_) return ShowAward(true);
  Show(currentObj, true);
}

void RecyclingLobbyJourneyPaginationItemCtrl::HandleConnectors() {
  const auto pages = JourneyPaginationState::GetJourneyPagination(journeyId_);
  // The last page has nothing to its right: of three pages, dots 0 and 1 get a connector.
  if (pages && pages->size() > 1 && pageIdx_ < std::ssize(*pages) - 1) Show(rightConnectorObj, true);
}

void RecyclingLobbyJourneyPaginationItemCtrl::HandleSelected() {
  Show(selectedObj, pageIdx_ == RecyclingLobbyJourneyState::Get().CurrentViewedPageIndex.GetValue());
}

void RecyclingLobbyJourneyPaginationItemCtrl::SetLoadingSpinnerActive(bool active) {
  // Switches both containers or neither, so that a dot with just one of them is never left blank.
  if (!loadedContainer || !loadingSpinnerContainer) return;
  loadedContainer->SetActive(!active);
  loadingSpinnerContainer->SetActive(active);
}

void RecyclingLobbyJourneyPaginationIndicatorCtrl::SetJourneyId(int journeyId) {
  journeyId_ = journeyId;
  // Must come before CreatePageItems, which overwrites bundleId: the other way round, the new
  // bundle would be released and the old one kept registered.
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
  ReleaseAwardBundle();
}

void RecyclingLobbyJourneyPaginationIndicatorCtrl::ReleaseAwardBundle() {
  if (!bundleId.empty()) VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(*this, bundleId);
  // An empty id stands for no registration, so a second release does nothing.
  bundleId.clear();
}

void RecyclingLobbyJourneyPaginationIndicatorCtrl::PrewarmPaginationItems() {
  // Adds the full amount on each call, however many dots the pool already holds.
  for (int i = 0; i < paginationPrewarmAmount; ++i) CreatePaginationItem();
}

void RecyclingLobbyJourneyPaginationIndicatorCtrl::CreatePaginationItem() {
  if (!pageContainer || !pageTemplate) return;
  Node& dot = Instantiate(*pageContainer, pageTemplate);
  if (auto* item = dot.Find<RecyclingLobbyJourneyPaginationItemCtrl>(Search::IncludeInactive)) {
    items_.emplace_back(item);
    // A pooled dot stays hidden until CreatePageItems gives it a page.
    dot.SetActive(false);
  }
}

void RecyclingLobbyJourneyPaginationIndicatorCtrl::CreatePageItems() {
  const auto pages = JourneyPaginationState::GetJourneyPagination(journeyId_);
  if (!pages) return;
  while (std::ssize(items_) < std::ssize(*pages) && pageContainer && pageTemplate) CreatePaginationItem();
  // Covers just the journey's pages: with five dots and three pages, dots 3 and 4 stay off as
  // ResetCurrentItems left them.
  for (int i = 0; i < std::ssize(*pages) && i < std::ssize(items_); ++i) {
    if (!items_[i]) continue;
    items_[i]->GetNode().SetActive(true);
    items_[i]->Configure(journeyId_, i);
  }
  // Comes after the dots are configured, since Configure turns the spinner on and would hide
  // pictures that had already been set.
  SetAwardImages();
}

// The pictures come from the journey's rewards bundle, perhaps later; until then the dots show their spinners.
void RecyclingLobbyJourneyPaginationIndicatorCtrl::SetAwardImages() {
  const auto journey = SagaState::GetSagaJourneyFromJourneyId(journeyId_);
  if (!journey) return;
  // Stored before the request, so that ReleaseAwardBundle later deregisters the same id.
  bundleId = journey->assetBundleRewards;
  if (bundleId.empty()) return;
  VisualDataAssetBundleState::GetRuntimeAssets<AwardsVisualDataRuntimeAssets>(
      *this, bundleId,
      [this](const std::shared_ptr<AwardsVisualDataRuntimeAssets>& assets) { OnRuntimeAssetsLoaded(assets); });
}

void RecyclingLobbyJourneyPaginationIndicatorCtrl::OnRuntimeAssetsLoaded(
    const std::shared_ptr<AwardsVisualDataRuntimeAssets>& assets) {
  if (!assets) return;
  const auto pages = JourneyPaginationState::GetJourneyPagination(journeyId_);
  if (!pages || pages->empty()) return;
  for (const auto& item : items_) {
    if (!item) continue;
    const int page = item->PageIndex();
    // A dot beyond the last page gets an empty sprite, which avoids reading past the end of the
    // pagination.
    item->SetAwardImageSprite(page < std::ssize(*pages) ? assets->GetSpriteFromName((*pages)[page].awardImageName)
                                                        : Sprite{});
  }
}

}  // namespace Kestrel
