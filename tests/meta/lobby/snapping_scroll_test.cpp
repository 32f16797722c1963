/*
 * A horizontal scroll view is divided into equal slots, and the control is tested on finding the
 * current slot, scrolling to a given one and settling on the nearest after a release. The fixture
 * builds view, tweener and control, runs a frame and only then configures the slots. Positions are
 * normalised from 0 to 1, so with five slot positions slot i stands at i / 4.
 */
#include "meta/lobby/menu/snapping_scroll.h"

#include "shared/shell/input_blockers.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

struct SnappingScroll : Testing::AppTest {
  // Five slots of a view 1000 wide over content 5000 wide.
  SnappingScrollCtrl& Slots(int count, int start = 0) {
    Node& node = Root().AddChild("Slots").Place({}, {1000, 300});
    auto& view = node.Add<ScrollView>();
    view.horizontal = true, view.vertical = false;
    view.content = node.AddChild("Content").Place(Anchor::Left, {}, {5000, 300});
    view.content->pivot = Anchor::Left;
    auto& tweener = node.Add<Palefern::TweenableScrollViewCtrl>();
    tweener.scrollView = view;
    auto& slots = node.Add<SnappingScrollCtrl>();
    slots.scrollRect = view;
    slots.scrollTweener = tweener;
    RunFrames();
    slots.ConfigureSlots(count, start);
    return slots;
  }
};

TEST_F(SnappingScroll, EachSlotOwnsARangeAndASharedBoundGoesToTheHigherSlot) {
  SnappingScrollCtrl& slots = Slots(5);
  std::vector<std::pair<float, float>> ranges;
  for (const auto& [range, slot] : slots.scrollRanges) ranges.push_back(range);
  // The bounds lie halfway between neighbouring slots: slots 1 and 2 stand at 0.25 and 0.5 and
  // meet at 0.375. The outer ranges are cut off at 0 and 1.
  EXPECT_EQ(ranges, (std::vector<std::pair<float, float>>{
                        {0, 0.125f}, {0.125f, 0.375f}, {0.375f, 0.625f}, {0.625f, 0.875f}, {0.875f, 1}}));
  struct Case {
    float position;
    int slot;
  };
  // 0.375 ends slot 1's range and begins slot 2's, and goes to slot 2. 1.2 lies past every range
  // and counts as the last slot.
  for (const Case c : {Case{0.375f, 2}, {0.1f, 0}, {0.9f, 4}, {1.2f, 4}}) {
    slots.scrollRect->SetHorizontalPosition(c.position);
    slots.CalculateCurrentSlotIndex();
    EXPECT_EQ(slots.currentSlotIndex, c.slot) << c.position;
  }
  EXPECT_EQ(slots.GetSlotNormalisedPosition(9), 1) << "beyond the last";

  // With one slot, i / (count - 1) has no value, so the lone slot stands at 0 and owns every
  // position.
  SnappingScrollCtrl& one = Slots(1);
  one.scrollRect->SetHorizontalPosition(0.7f);
  one.CalculateCurrentSlotIndex();
  EXPECT_EQ(one.currentSlotIndex, 0);
  EXPECT_EQ(one.GetSlotNormalisedPosition(0), 0);
}

TEST_F(SnappingScroll, ScrollingToASlotBlocksInputUntilItArrives) {
  SnappingScrollCtrl& slots = Slots(5, 1);
  int completed = 0;
  slots.ScrollToSlotIndex(1, [&] { ++completed; }, true);
  EXPECT_EQ(completed, 1) << "already there: at once, without a tween";

  // Index 7 is held to the last slot, 4, at position 1. Dragging is off as well as touch until the
  // tween arrives, and both must come back afterwards.
  slots.ScrollToSlotIndex(7, [&] { ++completed; }, true);
  EXPECT_TRUE(InputBlockerState::TouchInputBlocked());
  EXPECT_FALSE(slots.scrollRect->horizontal);
  RunSeconds(0.5);
  EXPECT_EQ(completed, 2);
  EXPECT_NEAR(slots.scrollRect->NormalizedPosition().x, 1, 1e-4f);
  EXPECT_EQ(slots.currentSlotIndex, 4);
  EXPECT_FALSE(InputBlockerState::TouchInputBlocked());
  EXPECT_TRUE(slots.scrollRect->horizontal);
}

TEST_F(SnappingScroll, AReleasedViewGlidesToItsSlotOnceItIsSlowEnough) {
  SnappingScrollCtrl& slots = Slots(5, 2);
  // Without inertia the view does not coast, so the movement at the end comes from the snapping.
  slots.scrollRect->inertia = false;
  slots.scrollRect->SetHorizontalPosition(0.45f);
  slots.scrollRect->velocity = {2000, 0};
  slots.UpdateSnapping();
  EXPECT_FLOAT_EQ(slots.scrollRect->NormalizedPosition().x, 0.45f) << "too fast";
  // 0.45 lies in slot 2's range, 0.375 to 0.625, so the view glides to 0.5.
  slots.scrollRect->velocity = {};
  RunSeconds(1);
  EXPECT_NEAR(slots.scrollRect->NormalizedPosition().x, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace Kestrel
