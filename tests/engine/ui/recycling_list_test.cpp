/*
 * Checks a list that shows many records through a few cells, which it moves and refills as the
 * content shifts. List() builds the view and its source, JumpTo() centres a record and Shown()
 * reads the pool back. Moving the content by a negative distance leads to higher indices. The
 * source counts its fills, so a test can tell how much work a move causes.
 */
#include "engine/ui/recycling_list.h"

#include "engine/ui/layout.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using testing::UnorderedElementsAreArray;

// A cell whose one child is as wide as its record's number, in a layout that fits the cell around it.
struct NumberCell : Component {};

struct Numbers : Component, IRecyclingDataSource {
  int GetItemCount() override { return count; }
  void SetCell(Component& cell, int index) override {
    // A width that depends on the index makes a refilled cell change size, which forces its layout
    // to run.
    cell.GetNode().Child(0).size.x = static_cast<float>(10 + index);
    ++filled;
  }
  int count = 0, filled = 0;
};

class UiRecyclingList : public AppTest {
 protected:
  // A view 1000 wide with cells 400 apart: three fit, so the pool holds five.
  RecyclingList& List(int count) {
    Node& node = Root().AddChild("List").Place({}, {1000, 300});
    auto& list = node.Add<RecyclingList>();
    list.content = node.AddChild("Content");
    list.spacing = 400;
    list.cellTemplate = [](Node& parent) -> Node& {
      Node& cell = parent.AddChild("Cell").Place({}, {300, 300});
      cell.Add<NumberCell>();
      cell.Add<Row>().fit = Fit::Width;
      cell.AddChild("Number").Place({}, {10, 10});
      return cell;
    };
    // The list's node owns the source, so this pointer is stale once that node is destroyed, until
    // List() sets it again.
    source = &node.Add<Numbers>();
    source->count = count;
    RunFrames();
    list.Initialize(*source);
    return list;
  }
  static std::vector<int> Shown(const RecyclingList& list) {
    std::vector<int> shown;
    for (const auto& cell : list.Pool()) {
      EXPECT_EQ(cell.node->position.x, list.PositionOf(cell.index)) << cell.index;
      shown.push_back(cell.index);
    }
    return shown;
  }
  void JumpTo(RecyclingList& list, int index) { list.MoveContent(list.GetDistanceToIndex(index)); }

  Numbers* source = nullptr;
};

TEST_F(UiRecyclingList, OnlyAPoolOfCellsShowsTheRecordsAroundTheCentre) {
  struct Case {
    int count;
    std::vector<int> jumps;       // In order.
    std::vector<int> shownAfter;  // The last jump.
  };
  for (const Case& c : std::vector<Case>{
           {0, {}, {}},
           {1, {0}, {0}},
           {3, {2}, {0, 1, 2}},
           {20, {}, {0, 1, 2, 3, 4}},
           {20, {9}, {7, 8, 9, 10, 11}},
           {20, {19}, {15, 16, 17, 18, 19}},
           {20, {19, 0, 12}, {10, 11, 12, 13, 14}},
       }) {
    SCOPED_TRACE(c.count);
    Root().DestroyChildren();
    RunFrames();
    RecyclingList& list = List(c.count);
    for (const int index : c.jumps) {
      JumpTo(list, index);
      EXPECT_EQ(list.MiddleIndex(), index);
      EXPECT_NEAR(list.GetDistanceToIndex(index), 0, 0.01f);
    }
    // The pool covers two records to each side of the middle but stays within the ends: 9 shows 7
    // to 11, 19 shows 15 to 19. The order of the cells depends on earlier moves, so it isn't
    // compared.
    EXPECT_THAT(Shown(list), UnorderedElementsAreArray(c.shownAfter));
    if (c.jumps.empty()) EXPECT_EQ(list.MiddleIndex(), c.count ? 0 : -1);
  }
}

TEST_F(UiRecyclingList, ContentNoWiderThanTheViewNeverMoves) {
  RecyclingList& list = List(1);
  EXPECT_EQ(list.GetDistanceToIndex(0), 0);
  EXPECT_EQ(list.GetDistanceToIndex(5), 0);
}

TEST_F(UiRecyclingList, ARecycledCellIsFilledAndLaidOutAlone) {
  RecyclingList& list = List(20);
  JumpTo(list, 5);
  // Settles the layouts caused by the jump, so that the counts below belong to the single move.
  RunFrames();
  const int filled = source->filled, arranged = Layout::ArrangeCount();
  list.MoveContent(-400);  // One cell on.
  RunFrames();
  EXPECT_EQ(list.MiddleIndex(), 6);
  // The pool passes from records 3 to 7 on to records 4 to 8, so only the cell that held 3 is
  // refilled, with 8.
  EXPECT_EQ(source->filled, filled + 1);
  EXPECT_EQ(Layout::ArrangeCount(), arranged + 1);
}

TEST_F(UiRecyclingList, SnappingGlidesToTheCellNearestTheCentre) {
  for (const auto& [offset, snapsTo] :
       std::vector<std::pair<float, int>>{{-0.3f, 4}, {-0.6f, 5}, {0.45f, 4}, {0.6f, 3}}) {
    Root().DestroyChildren();
    RunFrames();
    RecyclingList& list = List(20);
    JumpTo(list, 4);
    list.MoveContent(offset * list.spacing);
    // Two seconds of steps, called directly. The nearest cell changes at half the spacing: -0.6 is
    // 240 of 400 and goes on to 5, while 0.45 is 180 and returns to 4.
    for (int frame = 0; frame < 120; ++frame) list.SnapStep(10, 1.f / 60);
    EXPECT_EQ(list.MiddleIndex(), snapsTo) << offset;
    EXPECT_NEAR(list.GetDistanceToIndex(snapsTo), 0, 0.5f) << offset;
  }
}

TEST_F(UiRecyclingList, DraggingMovesThePagesUnderTheFinger) {
  RecyclingList& list = List(20);
  list.inertia = false;
  constexpr Vec2 kMiddle{540, 960};
  Input::Get().QueuePointerDown(kMiddle);
  // Ten moves of 80 make 800, which is two cells, and without inertia the content stays there
  // after the release.
  for (int i = 1; i <= 10; ++i) {
    Input::Get().QueuePointerMove(kMiddle - Vec2(80.f * i, 0));
    RunFrames();
  }
  Input::Get().QueuePointerUp(kMiddle - Vec2(800, 0));
  RunFrames();
  EXPECT_EQ(list.MiddleIndex(), 2);
  EXPECT_THAT(Shown(list), UnorderedElementsAreArray({0, 1, 2, 3, 4}));
  JumpTo(list, 10);
  EXPECT_THAT(Shown(list), UnorderedElementsAreArray({8, 9, 10, 11, 12}));
}

}  // namespace
}  // namespace Testing
