/*
 * Places boxes in a 3D space on a UI node and checks how they are projected, sorted, shaded and
 * reparented. The camera stands on the positive z axis and looks towards the origin, so a larger z
 * is nearer. VisibleFaces() works from the current transforms and view angles, so the tests call
 * it right after a change without running a frame.
 */
#include "engine/ui/space3d.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/draw_list.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

constexpr Color kRed{1, 0, 0}, kBlue{0, 0, 1};

class Space3DTest : public AppTest {
 protected:
  Space3DTest() : space(Root().AddChild("Space").Place({}, {400, 400}).Add<Space3D>()) {}

  Node& Add(Node& parent, Vec3 position, Vec3 angles = {}) {
    Node& node = parent.AddChild("Node");
    auto& transform = node.Add<Transform3D>();
    transform.position = position;
    transform.eulerAngles = angles;
    return node;
  }
  Node& AddBox(Node& parent, Vec3 position, Color color, Vec3 angles = {}) {
    Node& node = Add(parent, position, angles);
    node.Add<Box3D>(Sprite{}, color);
    return node;
  }

  Space3D& space;
};

void ExpectNear(const Mat4& expected, const Mat4& actual) {
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) EXPECT_NEAR(expected[col][row], actual[col][row], 1e-4f) << col << "," << row;
}

TEST_F(Space3DTest, ProjectsInPerspective) {
  space.unitSize = 100;
  space.cameraDistance = 8;
  // A point is scaled by 100 * 8 / (8 - z), which is 200 at z 4 and 50 at z -8. At z 8 it is level
  // with the camera, so from there on it has no projection.
  EXPECT_EQ(space.Project({1, -2, 0}), Vec2(100, -200));
  EXPECT_EQ(space.Project({1, 0, 4}), Vec2(200, 0)) << "halfway to the camera, twice as far out";
  EXPECT_EQ(space.Project({1, 0, -8}), Vec2(50, 0));
  EXPECT_EQ(space.Project({1, 0, 8}), std::nullopt);
  EXPECT_EQ(space.Project({1, 0, 9}), std::nullopt);
  // Turned a quarter about y, the space's x axis points away from the camera; tipped, its top comes forward.
  space.viewAngles = {0, 90, 0};
  EXPECT_NEAR(glm::length(*space.Project({1, 0, 0})), 0, 1e-4f);
  // The turn about y comes before the tip about x: (1, 0, 0) goes to (0, 0, -1) and then to (0, 1,
  // 0), back at depth 8.
  space.viewAngles = {90, 90, 0};
  EXPECT_NEAR(space.Project({1, 0, 0})->y, 100 * 8 / 8.f, 1e-3f) << "turned away, then tipped up";
  space.viewAngles = {};

  // Head on, a box shows only its front, a little larger than its size.
  AddBox(space.GetNode(), {}, kRed);
  const auto faces = space.VisibleFaces();
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0].normal, Vec3(0, 0, 1));
  // The front of the box lies at z 0.5, 7.5 from the camera, so its half width of 50 grows to
  // about 53.3. The corners run clockwise from the top left.
  const float half = 50 * 8 / 7.5f;
  EXPECT_EQ(faces[0].corners, (std::array{Vec2(-half, half), Vec2(half, half), Vec2(half, -half), Vec2(-half, -half)}));
  EXPECT_FLOAT_EQ(faces[0].depth, 7.5f);
}

TEST_F(Space3DTest, DrawsFarFacesFirstAndShadesThemByTheirNormal) {
  // Turned so that the top, the front and the right side show; the far box behind the near one.
  Node& near = AddBox(space.GetNode(), {0.5f, 0, 1}, kRed, {20, -30, 0});
  AddBox(space.GetNode(), {0, 0, -3}, kBlue, {20, -30, 0});
  auto faces = space.VisibleFaces();
  ASSERT_EQ(faces.size(), 6u);
  EXPECT_TRUE(std::ranges::is_sorted(faces, std::greater{}, &Space3D::Face::depth));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(faces[i].color.b > 0, true) << "the blue box is behind";

  // Each box has just one colour channel, at 1, so red plus blue is the brightness itself.
  for (const auto& face : faces) EXPECT_FLOAT_EQ(face.color.r + face.color.b, space.Brightness(face.normal));
  const auto top = std::ranges::max_element(faces, {}, [](const auto& face) { return face.normal.y; });
  const auto side = std::ranges::max_element(faces, {}, [](const auto& face) { return face.normal.x; });
  EXPECT_GT(top->color.r + top->color.b, side->color.r + side->color.b) << "the light comes from above";
  // The length of the normal must not matter, and a face turned away from the light keeps the
  // ambient part.
  EXPECT_FLOAT_EQ(space.Brightness(space.towardsLight * 3.f), 1);
  EXPECT_FLOAT_EQ(space.Brightness(-space.towardsLight), space.ambient);

  // Brought in front, the red box is drawn last.
  near.Get<Transform3D>()->position.z = -6;
  // At z -6 the red box lies behind the blue one at -3, so its faces now open the list.
  faces = space.VisibleFaces();
  EXPECT_GT(faces.front().color.r, 0);
  EXPECT_GT(faces.back().color.b, 0);

  DrawList list;
  space.Draw(list, {});
  EXPECT_EQ(list.VertexCount(), 4 * 6);
}

TEST_F(Space3DTest, ReparentingKeepsThePlaceTurnAndSizeInTheSpace) {
  Node& cube = Add(space.GetNode(), {1, 2, -1}, {10, 20, 30});
  cube.Get<Transform3D>()->scale = Vec3(0.5f);
  Node& pivot = Add(cube, {0, 1, 0});
  Node& block = AddBox(cube, {1, 1, 1}, kRed, {0, 0, 15});
  for (Vec3 turn : {Vec3(0, 90, 0), Vec3(90, 0, 0), Vec3(-90, 45, 0), Vec3(33, 400, -70)}) {
    pivot.Get<Transform3D>()->eulerAngles = turn;
    auto& transform = *block.Get<Transform3D>();
    // Whole matrices are compared, as different Euler angles can describe the same turn. The block
    // goes to the pivot and back once for each turn, and its scale has to stay 1, so errors must
    // not pile up.
    const Mat4 before = transform.ToSpace();
    transform.SetParent(pivot);
    EXPECT_EQ(block.Parent(), &pivot);
    ExpectNear(before, transform.ToSpace());
    transform.SetParent(cube);
    ExpectNear(before, transform.ToSpace());
    EXPECT_NEAR(transform.scale.x, 1, 1e-5f);
  }

  // A place set in the space is found there.
  auto& transform = *block.Get<Transform3D>();
  transform.SetParent(pivot);
  // The block hangs from the turned pivot inside the half-size cube, so the position has to be
  // converted back through both.
  transform.SetSpacePosition({3, -1, 2});
  const Vec3 at = transform.SpacePosition();
  EXPECT_NEAR(at.x, 3, 1e-5f);
  EXPECT_NEAR(at.y, -1, 1e-5f);
  EXPECT_NEAR(at.z, 2, 1e-5f);
}

TEST_F(Space3DTest, AngleTweensRunPastAFullTurn) {
  Node& pivot = Add(space.GetNode(), {});
  auto& transform = *pivot.Get<Transform3D>();
  // Angles are kept as given and not wrapped: halfway is 225 and the end is 450 itself, which as a
  // matrix equals a quarter turn, 450 - 360 = 90.
  Tweens::To(transform, transform.eulerAngles, {0, 450, 0}, 1).SetEase(Ease::Linear);
  RunSeconds(0.5);
  EXPECT_NEAR(transform.eulerAngles.y, 225, 5);
  RunSeconds(0.6);
  EXPECT_EQ(transform.eulerAngles, Vec3(0, 450, 0));
  ExpectNear(glm::rotate(Mat4(1), kPi / 2, {0, 1, 0}), transform.ToParent());
}

}  // namespace
}  // namespace Testing
