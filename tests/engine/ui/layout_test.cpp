/*
 * Builds small trees of layouts, runs a frame and compares the rectangles and sizes that come out.
 * Layouts run as part of a frame, so a change needs RunFrames() before its result can be read. The
 * last test also counts allocations and layout passes, which must both stay still while no size
 * changes.
 */
#include "engine/ui/layout.h"

#include <sanitizer/allocator_interface.h>

#include "engine/render/draw_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/stage.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

class UiLayout : public AppTest {
 protected:
  // With its bottom-left corner at the world's origin.
  Node& Panel(Vec2 size) {
    Node& panel = Root().AddChild("Panel").Place(Anchor::BottomLeft, {}, size);
    panel.pivot = Anchor::BottomLeft;
    return panel;
  }
  static Node& Item(Node& parent, Vec2 size = {}) { return parent.AddChild("Item").Place({}, size); }
};

TEST_F(UiLayout, AColumnFitsItsActiveChildrenFromTheTop) {
  Node& panel = Panel({});
  auto& column = panel.Add<Column>(10);
  column.fit = Fit::Both;
  column.padding = {1, 2, 3, 4};
  column.align = Anchor::Left;
  Node& background = Item(panel).Stretch();
  Node &first = Item(panel, {100, 50}), &hidden = Item(panel, {500, 500}), &last = Item(panel, {60, 20});
  hidden.SetActive(false);
  last.pivot = Anchor::TopRight;
  RunFrames();
  // Padding reads left, right, top, bottom: 1 + 100 + 2 = 103 wide and 3 + 50 + 10 + 20 + 4 = 87
  // high. The stretched background and the hidden item add nothing to either.
  EXPECT_EQ(background.WorldRect(), (Rect{{0, 0}, {103, 87}}));
  EXPECT_EQ(first.WorldRect(), (Rect{{1, 34}, {101, 84}}));
  EXPECT_EQ(last.WorldRect(), (Rect{{1, 4}, {61, 24}}));

  first.Destroy();
  RunFrames();
  EXPECT_EQ(panel.size, Vec2(63, 27));
}

TEST_F(UiLayout, ARowSharesSpareRoomAmongFlexibleChildren) {
  Node& panel = Panel({500, 80});
  panel.Add<Row>().fill = true;
  Node &one = Item(panel), &fixed = Item(panel), &three = Item(panel);
  one.Add<LayoutElement>().flexible = 1;
  fixed.Add<LayoutElement>().preferred.x = 100;
  three.Add<LayoutElement>().flexible = 3;
  // The fixed 100 come off first, then the spare 400 are shared 1 to 3, as 100 and 300. At a width
  // of 300 the spare 200 give 50 and 150.
  RunFrames();
  EXPECT_EQ(three.WorldRect(), (Rect{{200, 0}, {500, 80}}));
  panel.size.x = 300;
  RunFrames();
  EXPECT_EQ(fixed.WorldRect(), (Rect{{50, 0}, {150, 80}}));
}

TEST_F(UiLayout, AGridWrapsAtItsWidth) {
  Node& panel = Panel({320, 0});
  // Three cells and two gaps are exactly 320 wide, so the fourth item wraps and the height becomes
  // 50 + 10 + 50 = 110.
  panel.Add<GridLayout>(Vec2(100, 50), 0, Vec2(10, 10)).fit = Fit::Height;
  for (int i = 0; i < 4; ++i) Item(panel);
  RunFrames();
  EXPECT_EQ(panel.Child(2).WorldRect(), (Rect{{220, 60}, {320, 110}}));
  EXPECT_EQ(panel.Child(3).WorldRect(), (Rect{{0, 0}, {100, 50}}));
}

TEST_F(UiLayout, WrappedTextGrowsNestedLayoutsWithinOneFrame) {
  Node& outer = Panel({300, 0});
  Node& inner = Item(outer);
  for (Node* node : {&outer, &inner}) {
    auto& column = node->Add<Column>();
    column.fill = true;
    column.fit = Fit::Both;
  }
  auto& text = Item(inner).Add<Text>("One");
  text.GetNode().Add<TextFit>();
  RunFrames();
  const float line = outer.size.y;
  EXPECT_GT(line, text.style.size);

  // Each word now takes a line of its own. The height follows from the wrapping, and both columns
  // must take it up in the same frame.
  text.text = "Something something something";
  RunFrames();
  EXPECT_EQ(outer.size.x, 300);
  EXPECT_NEAR(outer.size.y, 3 * line, 0.01);
}

TEST_F(UiLayout, AFrameThatChangesNoSizeLaysOutAndAllocatesNothing) {
  Node& view = Panel({600, 600});
  view.Add<RectClip>();
  view.Add<Image>();
  view.Add<Mask>();
  Node& list = Item(view, {600, 0});
  view.Add<ScrollView>().content = list;
  list.Add<Column>().fit = Fit::Height;
  for (int i = 0; i < 3; ++i) {
    Node& row = Item(list);
    row.Add<Row>(8).fit = Fit::Both;
    row.Add<Canvas>(-i);
    Item(row, {50, 50}).Add<Button>();
    Item(row)
        .Add<Text>("A text that is <i>too long</i> for a short string")
        .Outline(kBlack, 4)
        .GetNode()
        .Add<TextFit>();
  }
  DrawList drawn;
  const auto frame = [&] {
    RunFrames();
    drawn.Clear();
    DrawScenes(drawn);
  };
  Input::Get().QueuePointerMove({});
  // Lets buffers grow to their full size before anything is counted.
  for (int i = 0; i < 3; ++i) frame();

  static thread_local int allocations;
  // Static, so the hooks are installed once however often the test runs. The count is kept per
  // thread.
  static const int hooked = __sanitizer_install_malloc_and_free_hooks(
      [](const volatile void*, size_t) { ++allocations; }, [](const volatile void*) {});
  ASSERT_TRUE(hooked);
  const int arranged = Layout::ArrangeCount();
  Node& shaken = list.Child(1);
  // Moving and scaling change no size, so the column doesn't run and the row isn't put back in its
  // place.
  const Vec2 moved = shaken.position += Vec2(7, 7);
  shaken.scale *= 1.1f;
  allocations = 0;
  frame();
  EXPECT_EQ(+allocations, 0);
  EXPECT_EQ(Layout::ArrangeCount(), arranged);
  EXPECT_EQ(shaken.position, moved);
  // Without this, a frame that drew nothing would pass too.
  EXPECT_GT(drawn.VertexCount(), 100);

  shaken.Child(0).size.y = 90;
  frame();
  EXPECT_EQ(Layout::ArrangeCount(), arranged + 2) << "that row and the list";
}

}  // namespace
}  // namespace Testing
