// The lobby's horizontal list of journey pages. Released slowly enough, it glides to the page nearest its centre; code
// can jump to a page, or scroll to it in an eased animation that blocks input and runs on the app-wide routine host, so
// that it finishes whatever happens to the list. Every frame it publishes the journey and page at its centre.
#pragma once

#include "engine/anim/ease.h"
#include "engine/ui/recycling_list.h"
#include "meta/lobby/list/lobby_journey_page.h"

namespace Palefern {
class RoutineHelper;
}

namespace Kestrel {

class LobbyJourneyRecyclableScrollRect : public RecyclingList {
 public:
  float scrollDuration = 0.75f;
  Ease scrollEase = Ease::Linear;
  Event<bool> IsDraggingChanged;
  bool scrolling = false;  // An animated scroll runs.

  bool SnappingEnabled() const { return snappingEnabled_ && canSnap_ && !scrolling; }
  void SetSnappingEnabled(bool enabled) { snappingEnabled_ = enabled; }
  bool IsDragging() const { return isDragging_; }

  void InitialiseSnapping(bool snappingEnabled, int maxMagnitudeForSnap, float snapSpeed);
  // Nothing happens before the list is initialised.
  void GoToIndex(int index);
  // The pooled cell that shows that record, or null.
  LobbyJourneyPageCtrl* GetCellFromDataIndex(int dataIndex) const;
  // Replaces any running scroll, whose completion then never runs. The index is clamped to the pages.
  void ScrollToIndex(int index, std::function<void()> scrollComplete);

  void OnBeginDrag(const Pointer& pointer) override;
  void OnEndDrag(const Pointer& pointer) override;

 protected:
  void Update() override;
  void OnDestroy() override { CancelScroll(); }

 private:
  static Routine ScrollToIndex_IE(Palefern::RoutineHelper& host, Handle<LobbyJourneyRecyclableScrollRect> list,
                                  int index, std::function<void()> scrollComplete);
  void BeginScroll();
  void EndScroll();
  void CancelScroll();
  void TrackFocus() const;

  int maxMagnitudeForSnap_ = 1250;
  float snapSpeed_ = 10;
  bool isDragging_ = false, snappingEnabled_ = false, canSnap_ = true;
  Routine scroll_;
};

}  // namespace Kestrel
