// Turns a horizontal scroll view into a row of equal slots: dragging moves the current slot with the view, a slow
// enough release glides to it, and code scrolls to a slot at once or tweened. While code scrolls, or while the owner
// has scrolling off, the player cannot scroll and input is blocked.
#pragma once

#include "engine/ui/scroll_view.h"
#include "prelude.h"
#include "shared/palefern/tweenable_ctrls.h"

namespace Kestrel {

class SnappingScrollCtrl : public Component {
 public:
  Handle<ScrollView> scrollRect;
  Handle<Palefern::TweenableScrollViewCtrl> scrollTweener;
  float scrollDelay = 0;

  virtual bool SnappingEnabled() const { return snappingEnabled && canSnap && !scrolling; }
  virtual void SetSnappingEnabled(bool value) { canSnap = value; }
  virtual bool ScrollingEnabled() const { return scrollingEnabled && canScroll && !scrolling; }
  virtual void SetScrollingEnabled(bool value) {
    canScroll = value;
    RefreshScrollingEnabled();
  }
  virtual void RefreshScrollingEnabled();

  void ConfigureSlots(int slotAmount, int startingSlotIndex);
  void ScrollToSlotIndex(int slotIndex, std::function<void()> scrollComplete, bool shouldTween);
  Routine ScrollToSlotAfterDelay(int slotIndex, std::function<void()> scrollComplete);
  void ScrollToSlotCompleted();
  float GetSlotNormalisedPosition(int slotIndex) const;
  void CalculateCurrentSlotIndex();
  void CalculateScrollRanges();
  void InitialiseSnappingScrollConfig();
  void UpdateSnapping();

  int maxMagnitudeForSnap = 1250;
  float snapSpeed = 10;
  int totalSlotAmount = 0;
  std::vector<std::pair<std::pair<float, float>, int>> scrollRanges;  // In the order added, slot 0 first.
  int currentSlotIndex = 0;
  float scrollRectValueX = 0;
  bool snappingEnabled = false, canSnap = true, scrollingEnabled = true, canScroll = true, scrolling = false;

 private:
  void OnEnable() override;
  void Update() override { UpdateSnapping(); }
  float Position() const { return scrollRect ? scrollRect->NormalizedPosition().x : 0; }

  std::vector<std::function<void()>> scrollToSlotCompleted_;
};

}  // namespace Kestrel
