/*
 * Keeps three things in step: the view's normalised position, the current slot and the scrolling
 * flag. ConfigureSlots must run first, because the slot positions and ranges come from the slot
 * count it stores. After that a player's scrolling updates the current slot through the ranges,
 * and UpdateSnapping pulls the view towards that slot. A scroll by code raises the flag, which
 * holds off both until ScrollToSlotCompleted lowers it.
 */
#include "meta/lobby/menu/snapping_scroll.h"

#include "shared/data/config_providers.h"
#include "shared/shell/input_blockers.h"

namespace Kestrel {

void SnappingScrollCtrl::OnEnable() {
  if (!scrollRect) return;
  Listen(this, scrollRect->OnValueChanged, [this](Vec2) {
    if (!scrolling) CalculateCurrentSlotIndex();
  });
}

// ScrollingEnabled reads the scrolling flag, so callers change the flag first and then call this.
void SnappingScrollCtrl::RefreshScrollingEnabled() {
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_SnappingScroll_Scrolling,
                                               !ScrollingEnabled());
  if (scrollRect) scrollRect->horizontal = ScrollingEnabled();
}

void SnappingScrollCtrl::InitialiseSnappingScrollConfig() {
  const auto config = CurrentConfig<SnappingScrollConfig>();
  const SnappingScrollConfig values = config ? *config : SnappingScrollConfig{};
  snappingEnabled = values.enabled;
  snapSpeed = values.snapSpeed;
  maxMagnitudeForSnap = values.maxMagnitudeForSnap;
}

// The count is stored first because both the ranges and the starting position are computed from
// it.
void SnappingScrollCtrl::ConfigureSlots(int slotAmount, int startingSlotIndex) {
  totalSlotAmount = slotAmount;
  InitialiseSnappingScrollConfig();
  CalculateScrollRanges();
  currentSlotIndex = startingSlotIndex;
  if (scrollRect) scrollRect->SetHorizontalPosition(GetSlotNormalisedPosition(startingSlotIndex));
}

// With 5 slots, slot 2 sits at 2 / 4 = 0.5. An index past the end gives the last slot's position,
// and fewer than two slots give 0, which avoids dividing by zero.
float SnappingScrollCtrl::GetSlotNormalisedPosition(int slotIndex) const {
  if (totalSlotAmount < 2) return 0;
  return static_cast<float>(std::min(slotIndex, totalSlotAmount - 1)) / static_cast<float>(totalSlotAmount - 1);
}

void SnappingScrollCtrl::CalculateScrollRanges() {
  const int n = totalSlotAmount;
  if (n < 1) return;
  scrollRanges.clear();
  if (n == 1) return scrollRanges.push_back({{0.f, 1.f}, 0});
  if (n == 2) {
    scrollRanges.push_back({{0.f, 0.5f}, 0});
    return scrollRanges.push_back({{0.5f, 1.f}, 1});
  }
  // Inner slots are a wide and the two end slots half that. For n = 5, a is 0.25 and b is 0.125:
  // slot 0 holds 0 to 0.125, slot 1 holds 0.125 to 0.375, slot 4 holds 0.875 to 1.
  const float a = 1.f / static_cast<float>(n - 1), b = a / 2;
  scrollRanges.push_back({{0.f, b}, 0});
  for (int i = 1; i <= n - 2; ++i)
    scrollRanges.push_back({{b + a * static_cast<float>(i - 1), b + a * static_cast<float>(i)}, i});
  scrollRanges.push_back({{1 - b, 1.f}, n - 1});
}

// The last range that holds the position wins, so a shared bound goes to the higher slot.
void SnappingScrollCtrl::CalculateCurrentSlotIndex() {
  scrollRectValueX = Position();
  if (scrollRanges.empty()) return;
  std::optional<int> match;
  for (const auto& [range, slot] : scrollRanges)
    if (range.first <= scrollRectValueX && scrollRectValueX <= range.second) match = slot;
  // A position outside 0 to 1 matches no range and keeps the slot as it was.
  if (match) currentSlotIndex = *match;
}

void SnappingScrollCtrl::UpdateSnapping() {
  if (!scrollRect || !SnappingEnabled() || scrollRect->IsDragging() ||
      glm::length(scrollRect->velocity) >= static_cast<float>(maxMagnitudeForSnap))
    return;
  const float target = GetSlotNormalisedPosition(currentSlotIndex), position = Position();
  const float distance = std::abs(position - target);
  if (distance < 1e-5f) return;
  // At distance 0.25, speed 10 and a frame of 0.016 s the share is 1.25 * 10 * 0.016 = 0.2, a
  // fifth of the way left. The clamp at 1 keeps a long frame from overshooting.
  const float share = std::clamp((distance + 1) * snapSpeed * Time::Get().delta, 0.f, 1.f);
  scrollRect->SetHorizontalPosition(position + (target - position) * share);
}

void SnappingScrollCtrl::ScrollToSlotIndex(int slotIndex, std::function<void()> scrollComplete, bool shouldTween) {
  scrolling = true;
  RefreshScrollingEnabled();
  if (scrollComplete) scrollToSlotCompleted_.push_back(std::move(scrollComplete));
  const float target = GetSlotNormalisedPosition(slotIndex);
  // A tween is used only where there is a distance to travel; otherwise the view jumps and
  // completes within this call.
  if (totalSlotAmount >= 2 && shouldTween && scrollTweener && std::abs(Position() - target) > 1e-5f) {
    scrollTweener->TweenHorizontal(target, [this] { ScrollToSlotCompleted(); });
    return;
  }
  if (scrollRect) scrollRect->SetHorizontalPosition(target);
  currentSlotIndex = slotIndex;
  ScrollToSlotCompleted();
}

void SnappingScrollCtrl::ScrollToSlotCompleted() {
  CalculateCurrentSlotIndex();
  scrolling = false;
  RefreshScrollingEnabled();
  // The list is emptied before the calls, so a callback that starts another scroll queues its own
  // callback for that scroll.
  for (const auto& callback : std::exchange(scrollToSlotCompleted_, {})) callback();
}

Routine SnappingScrollCtrl::ScrollToSlotAfterDelay(int slotIndex, std::function<void()> scrollComplete) {
  // Raised before the wait, so input and snapping are already off during the delay.
  scrolling = true;
  RefreshScrollingEnabled();
  co_await Seconds(scrollDelay);
  ScrollToSlotIndex(slotIndex, std::move(scrollComplete), true);
}

}  // namespace Kestrel
