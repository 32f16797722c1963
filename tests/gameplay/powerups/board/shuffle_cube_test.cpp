/*
 * Builds a cube from 27 block nodes and three pivots, then runs its twists on the test clock and
 * compares where the blocks end up. A twist hangs one layer under its pivot, turns it, and returns
 * the blocks to the cube on whole-unit places. The tests find blocks by node name, which keeps the
 * starting coordinates however far a block has travelled.
 */
#include "gameplay/powerups/board/shuffle_run.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

// A cube of 27 blocks at the whole-unit places from -1 to 1, and its three pivots.
struct ShuffleCubeTest : Testing::AppTest {
  ShuffleCubeTest() {
    Node& node = Root().AddChild("Cube");
    node.Add<Space3D>();
    cube = node.Add<ShufflePowerupCubeCtrl>();
    for (int x = -1; x <= 1; ++x)
      for (int y = -1; y <= 1; ++y)
        for (int z = -1; z <= 1; ++z) {
          // The name joins the three coordinates without a separator, so "1-10" is the block that
          // starts at (1, -1, 0).
          auto& block = node.AddChild(fmt::format("{}{}{}", x, y, z)).Add<ShufflePowerupCubeBlockCtrl>();
          block.GetNode().GetOrAdd<Transform3D>().position = Vec3(x, y, z);
          cube->blocks.emplace_back(block);
        }
    const auto pivot = [&](Vec3 at) {
      auto& transform = node.AddChild("Pivot").Add<Transform3D>();
      transform.position = at;
      return Handle<Transform3D>(transform);
    };
    cube->pivotTop = pivot({0, 1, 0});
    cube->pivotRight = pivot({1, 0, 0});
    cube->pivotBottom = pivot({0, -1, 0});
    RunFrames();
  }
  Vec3 At(std::string_view name) const {
    return Root().FindNode(name)->Get<ShufflePowerupCubeBlockCtrl>()->LocalPosition();
  }
  // Sorted, so the list tells which places are taken and not by which block; it stays equal after
  // any whole twist.
  std::vector<Vec3> Places() const {
    std::vector<Vec3> places;
    for (const auto& block : cube->blocks) places.push_back(block->LocalPosition());
    std::ranges::sort(places, {}, [](Vec3 v) { return std::tuple(v.x, v.y, v.z); });
    return places;
  }

  Handle<ShufflePowerupCubeCtrl> cube;
};

TEST_F(ShuffleCubeTest, ATwistTurnsOneLayerAQuarterAndSnapsItBack) {
  const std::vector<Vec3> lattice = Places();
  int calls = 0;
  cube->RotateTop([&] { ++calls; });
  EXPECT_TRUE(cube->BusyRotating());
  // Adds 10 instead of 1, so a callback that wrongly ran would show in the total as 11.
  cube->RotateRight([&] { calls += 10; });  // Ignored while the top twists.
  RunSeconds(0.1);
  EXPECT_EQ(Root().FindNode("110")->Parent(), &cube->pivotTop->GetNode()) << "the top layer turns with its pivot";
  EXPECT_EQ(Root().FindNode("100")->Parent(), &cube->GetNode());
  RunSeconds(0.3);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(cube->BusyRotating());

  // A quarter turn about the up axis takes the right-hand block of the top to the back.
  EXPECT_EQ(At("110"), Vec3(0, 1, -1));
  // This twist maps (x, y, z) to (z, y, -x), so (-1, 1, 1) goes to (1, 1, 1).
  EXPECT_EQ(At("-111"), Vec3(1, 1, 1));
  EXPECT_EQ(At("010"), Vec3(0, 1, 0));
  EXPECT_EQ(At("100"), Vec3(1, 0, 0)) << "the middle layer stays";
  EXPECT_EQ(At("1-10"), Vec3(1, -1, 0));
  EXPECT_EQ(cube->pivotTop->eulerAngles, Vec3());
  for (const auto& block : cube->blocks) EXPECT_EQ(block->GetNode().Parent(), &cube->GetNode());
  EXPECT_EQ(Places(), lattice);
}

TEST_F(ShuffleCubeTest, AShuffleTwistsTheTopTheRightAndTheBottomInTurn) {
  const std::vector<Vec3> lattice = Places();
  int calls = 0;
  cube->Shuffle([&] { ++calls; });
  RunSeconds(0.75);
  EXPECT_EQ(calls, 0);
  RunSeconds(0.3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Places(), lattice) << "every block back on a place of the cube";
  // A block of each layer, each turned by its own twist.
  EXPECT_EQ(At("11-1"), Vec3(-1, 1, -1));
  // This block reaches the top layer only through the right twist and stays there, which shows
  // that the top had already turned.
  EXPECT_EQ(At("10-1"), Vec3(1, 1, 0));
  EXPECT_EQ(At("0-11"), Vec3(-1, -1, 0));
}

}  // namespace
}  // namespace Kestrel
