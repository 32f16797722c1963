#include "gameplay/mechanics/moved_mechanics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Testing {
namespace {

using namespace Kestrel;

struct Moves {
  std::vector<int> layer = std::vector<int>(kBoardCells);
  std::vector<CellPositionChangedDataModel> changes;

  // A value that moved from one cell to another.
  Moves& Move(Vec2i from, Vec2i to, int value) {
    layer[to.x * kBoardSize + to.y] = value;
    changes.push_back({from, to});
    return *this;
  }
};

TEST(MovedMechanics, EachFollowsItsOwnCellAndMovesOnceAtMost) {
  using Cells = std::vector<std::optional<Vec2i>>;
  // Two butterflies of one kind swapped by a shuffle, and one that stayed.
  const Moves swapped = Moves().Move({0, 0}, {5, 5}, 150).Move({5, 5}, {0, 0}, 150);
  const std::vector<MovedMechanic> live{{150, {0, 0}}, {150, {5, 5}}, {160, {3, 3}}};
  EXPECT_EQ(FollowMovedCells(swapped.layer, swapped.changes, live, true), (Cells{Vec2i{5, 5}, Vec2i{0, 0}, {}}));

  // Kinds count: a butterfly is not carried onto a cell of another kind; balloons go by place alone.
  const Moves other = Moves().Move({3, 3}, {7, 0}, 150);
  EXPECT_EQ(FollowMovedCells(other.layer, other.changes, live, true), (Cells{{}, {}, {}}));
  EXPECT_EQ(FollowMovedCells(other.layer, other.changes, live, false), (Cells{{}, {}, Vec2i{7, 0}}));

  // Two listed on one cell: the later goes first, and the earlier stays behind.
  const std::vector<MovedMechanic> stacked{{110, {2, 2}}, {110, {2, 2}}};
  const Moves one = Moves().Move({2, 2}, {2, 6}, 111);
  EXPECT_EQ(FollowMovedCells(one.layer, one.changes, stacked, false), (Cells{{}, Vec2i{2, 6}}));
}

}  // namespace
}  // namespace Testing
