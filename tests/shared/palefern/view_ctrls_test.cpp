/*
 * Checks view components that move a node, count a number in a label, fit a node to the display's
 * safe area and order canvases by layer. Each test adds its component to the fixture's node,
 * advances time or frames and reads the node back. Event handlers append to one string, so a
 * single comparison covers both which events came and in what order.
 */
#include "shared/palefern/view_ctrls.h"

#include "engine/ui/group.h"
#include "engine/ui/text.h"
#include "platform/system.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/palefern/text_label_ctrls.h"
#include "shared/palefern/tweenable_ctrls.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Palefern;

struct ViewCtrlsTest : AppTest {
  Node& node = Root().AddChild("View").Place({5, 5}, {});
  std::string calls;
};

TEST_F(ViewCtrlsTest, MovesInAndBackOutAndReportsTheGeneralEndFirst) {
  auto& ctrl = node.Add<TweenableUiRectCtrl>();
  ctrl.tweenPosTo = {100, 0};
  ctrl.onTweenInCompleted.Subscribe(node, [&] { calls += "in "; });
  ctrl.onTweenOutCompleted.Subscribe(node, [&] { calls += "out"; });
  // Subscribed last but reported first in both directions, so listeners to the general event run
  // before those to the specific one.
  ctrl.onTweenCompleted.Subscribe(node, [&] { calls += "end "; });
  ctrl.TweenAnchoredPositionIn();
  RunSeconds(0.3);
  EXPECT_EQ(node.position, Vec2(100, 0));
  ctrl.TweenAnchoredPositionOut();
  RunSeconds(0.3);
  // Moving out returns to where the node stood before moving in, not to the origin.
  EXPECT_EQ(node.position, Vec2(5, 5));
  EXPECT_EQ(calls, "end in end out");
}

TEST_F(ViewCtrlsTest, ALabelCountsOnFromWhereItWasAndReportsEachNumberOnce) {
  auto& label = node.Add<TweenableTextLabelCtrl>();
  label.txt = node.Add<Text>();
  label.prepend = "x";
  // Numbers this large exceed what a float can hold to the unit, so counting in floats would skip
  // or repeat values.
  label.currentValue = 100'000'001;
  label.onTweenValueUpdated.Subscribe(node, [&] { calls += label.txt->text.back(); });
  label.ease = Ease::Linear;
  label.TweenValue(100'000'009);
  RunSeconds(0.25);
  // Halfway up the label shows a final 5. The new target makes it count down from there, adding 4
  // and 3 without a second 5.
  label.TweenValue(100'000'003);
  RunSeconds(0.6);
  EXPECT_EQ(calls, "1234543");
  EXPECT_EQ(label.txt->text, "x100000003");

  label.useLerpSlider = true;
  label.currentValue = 10;
  label.targetValue = 20;
  // A quarter of the way from 10 to 20 is 12.5, shown as 12.
  label.lerpSlider = 0.25f;
  RunFrames();
  EXPECT_EQ(label.txt->text, "x12");
}

TEST_F(ViewCtrlsTest, FollowsTheSafeAreaOnTheChosenAxes) {
  node.Add<SafeAreaViewCtrl>().shouldConformX = false;
  Platform::Display::Get().safeArea = {{108, 240}, {972, 1440}};
  RunFrames();
  // The vertical anchors are 240 / 1920 and 1440 / 1920. The horizontal ones keep the full width
  // because that axis is switched off.
  EXPECT_EQ(node.anchorMin, Vec2(0, 0.125f));
  EXPECT_EQ(node.anchorMax, Vec2(1, 0.75f));
}

TEST_F(ViewCtrlsTest, CanvasesAreOrderedByTheirLayersPlaceInTheList) {
  using enum CanvasLayer;
  const CanvasSortOrderData data{10, {Popups, GameBoard, Popups}};
  // Popups is listed twice and its later place counts: index 2 * 10 = 20.
  EXPECT_EQ(data.GetBaseSortOrder(Popups), 20);
  for (const CanvasLayer layer : EnumValues<CanvasLayer>()) SetCanvasLayer(node.AddChild("Canvas"), layer, 1);
  // The second layer has base 10, and the offset of 1 makes 11.
  EXPECT_EQ(node.Child(1).Get<Canvas>()->sortOrder, 11);
  EXPECT_FALSE(Logged("not found")) << "the standard stack lists every layer";
  // A layer that is not in the list falls back to 0 and is logged.
  EXPECT_EQ(data.GetBaseSortOrder(GameHud), 0);
  EXPECT_TRUE(Logged("Canvas Layer 'GameHud' not found"));
}

}  // namespace
}  // namespace Testing
