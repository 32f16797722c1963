/*
 * Moves the list by a jump, by an eased scroll run as a coroutine, or by a per-frame snap that
 * stands aside during a drag or a scroll. BeginScroll and EndScroll bracket the eased scroll and
 * must stay paired, since together they switch the input blocker, the scrolling flag and
 * horizontal dragging. After any snapping, Update hands the middle cell's record to
 * RecyclingLobbyJourneyState.
 */
#include "meta/lobby/list/lobby_journey_recyclable_scroll_rect.h"

#include "meta/lobby/list/lobby_states.h"
#include "shared/palefern/singletons.h"
#include "shared/shell/input_blockers.h"

namespace Kestrel {
namespace {

const auto& kScrollingBlocker = InputBlockers::InputBlocker_LobbyJourneyRecyclableScrollRect_Scrolling;

}  // namespace

void LobbyJourneyRecyclableScrollRect::InitialiseSnapping(bool snappingEnabled, int maxMagnitudeForSnap,
                                                          float snapSpeed) {
  snappingEnabled_ = snappingEnabled;
  maxMagnitudeForSnap_ = maxMagnitudeForSnap;
  snapSpeed_ = snapSpeed;
}

void LobbyJourneyRecyclableScrollRect::OnBeginDrag(const Pointer& pointer) {
  RecyclingList::OnBeginDrag(pointer);
  // The base class has already seen the drag, but an inactive list announces no start. OnEndDrag
  // makes no such test, so listeners can receive false without an earlier true.
  if (!IsActiveAndEnabled()) return;
  isDragging_ = true;
  IsDraggingChanged.Raise(true);
}

void LobbyJourneyRecyclableScrollRect::OnEndDrag(const Pointer& pointer) {
  RecyclingList::OnEndDrag(pointer);
  isDragging_ = false;
  IsDraggingChanged.Raise(false);
}

void LobbyJourneyRecyclableScrollRect::GoToIndex(int index) {
  if (IsInitialized()) MoveContent(GetDistanceToIndex(index));
}

LobbyJourneyPageCtrl* LobbyJourneyRecyclableScrollRect::GetCellFromDataIndex(int dataIndex) const {
  // Cells are reused for different records, so the match is on the record's own index and not on
  // the cell's place in the pool.
  for (const PooledCell& pooled : Pool()) {
    auto* page = dynamic_cast<LobbyJourneyPageCtrl*>(pooled.cell.Get());
    if (page && page->GetData() && page->GetData()->totalDataIndex == dataIndex) return page;
  }
  return nullptr;
}

void LobbyJourneyRecyclableScrollRect::ScrollToIndex(int index, std::function<void()> scrollComplete) {
  // Comes before the initialisation check, so even a call that starts nothing ends the scroll in
  // progress.
  CancelScroll();
  if (IsInitialized()) scroll_ = ScrollToIndex_IE(Palefern::RoutineHelper::Instance(), this, index, scrollComplete);
}

void LobbyJourneyRecyclableScrollRect::BeginScroll() {
  SetGlobalInputBlockerActiveStateCmd::Execute(kScrollingBlocker, true);
  scrolling = true;
  horizontal = false;
  velocity = {};
}

void LobbyJourneyRecyclableScrollRect::EndScroll() {
  SetGlobalInputBlockerActiveStateCmd::Execute(kScrollingBlocker, false);
  scrolling = false;
  horizontal = true;
}

void LobbyJourneyRecyclableScrollRect::CancelScroll() {
  if (!scroll_.IsRunning()) return;
  // A stopped coroutine never reaches its own EndScroll, so it is called here; otherwise the
  // global input blocker would stay on.
  scroll_.Stop();
  EndScroll();
}

Routine LobbyJourneyRecyclableScrollRect::ScrollToIndex_IE(Palefern::RoutineHelper&,
                                                           Handle<LobbyJourneyRecyclableScrollRect> list, int index,
                                                           std::function<void()> scrollComplete) {
  if (!list || !list->content) co_return;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow: an empty list gives 0, not -1. With 4 items, index 9 becomes 3.
  index = std::clamp(index, 0, std::max(list->ItemCount() - 1, 0));
  list->BeginScroll();
  const float distance = list->GetDistanceToIndex(index);
  if (std::abs(distance) >= 0.01f) {
    float elapsed = 0, applied = 0;
    while (list && list->content && elapsed < list->scrollDuration) {
      elapsed += Time::Get().delta;
      const float t = std::clamp(elapsed / list->scrollDuration, 0.f, 1.f);
      const float moved = distance * std::clamp(Eased(list->scrollEase, t), 0.f, 1.f);
      // The eased value is the total so far, so only the difference is applied. Over a distance of
      // 300 with linear easing and 0.75 s, the total is 100 after 0.25 s and 200 after 0.5 s, a
      // step of 100.
      list->MoveContent(moved - applied);
      applied = moved;
      co_await NextFrame();
    }
  }
  if (list) list->EndScroll();
  if (scrollComplete) scrollComplete();
}

void LobbyJourneyRecyclableScrollRect::Update() {
  if (!IsInitialized()) return;
  const float limit = static_cast<float>(maxMagnitudeForSnap_);
  // Squares are compared to spare a square root: the default limit of 1250 becomes 1,562,500. The
  // leftover velocity is then cleared so that it does not work against the snap.
  if (SnappingEnabled() && !isDragging_ && glm::dot(velocity, velocity) < limit * limit) {
    velocity = {};
    SnapStep(snapSpeed_, Time::Get().delta);
  }
  TrackFocus();
}

void LobbyJourneyRecyclableScrollRect::TrackFocus() const {
  auto* page = GetCellFromDataIndex(MiddleIndex());
  // With no filled cell at the centre, the last published journey and page stay in place.
  if (!page || !page->GetData()) return;
  const LobbyJourneyPageDataModel& record = *page->GetData();
  const bool journey = record.associatedJourney != nullptr;
  RecyclingLobbyJourneyState::SetCurrentlyViewedJourneyId(journey ? record.JourneyId() : 0);
  auto& viewed = RecyclingLobbyJourneyState::Get().CurrentViewedPageIndex;
  if (const int pageIndex = journey ? record.journeyPageIndex : 0; viewed.GetValue() != pageIndex)
    viewed.SetValue(pageIndex);
}

}  // namespace Kestrel
