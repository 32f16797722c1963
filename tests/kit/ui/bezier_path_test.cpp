/*
 * Checks the baked path by itself and then through the component that moves a target along it. The
 * first test uses a straight path of length 100, so offsets can be read as coordinates. The second
 * edits the control points and watches the target follow.
 */
#include "kit/ui/bezier_path.h"

#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Corvane::Ui;
using BezierPathTest = AppTest;

// Compares x and y within 0.05 and ignores z.
MATCHER_P2(IsAt, x, y, "") { return glm::distance(Vec2(arg), Vec2(x, y)) < 0.05f; }

TEST_F(BezierPathTest, BakesEvenlyAndAnswersByLength) {
  BezierPath path;
  path.PixelsPerUnit = 1;
  path.AddPoint({0, 0, 0}, {}, {0, 5, 0});
  EXPECT_TRUE(path.BakedPoints.empty());
  path.AddPoint({0, 100, 0}, {0, 20, 0}, {});
  EXPECT_NEAR(path.Length, 100, 1e-3f);
  // Eight points make seven equal steps of 100 / 7, about 14.29, although the handles are uneven.
  ASSERT_EQ(path.BakedPoints.size(), 8u);
  EXPECT_THAT(path.BakedPoints[1], IsAt(0, 14.29f));
  EXPECT_THAT(path.Interpolate(0.3f), IsAt(0, 30));
  for (const float y : {0.f, 26.f, 31.f, 100.f}) EXPECT_NEAR(path.GetClosestOffset({7, y, 0}), y / 100, 1e-3f);

  // The full range returns the stored list itself, not a copy.
  EXPECT_EQ(&path.GetBakedPoints(0, 1), &path.BakedPoints);
  EXPECT_THAT(path.GetBakedPoints(0.5f, 0.5f), testing::ElementsAre(IsAt(0, 50)));
  // Offsets outside 0 to 1 continue the path: -0.25 of 100 gives -25, and 1.25 gives 125.
  const auto& repeated = path.GetBakedPoints(-0.25f, 1.25f);
  EXPECT_THAT(repeated.front(), IsAt(0, -25));
  EXPECT_THAT(repeated.back(), IsAt(0, 125));

  int changes = 0;
  path.OnChanged.Subscribe(WholeRun(), [&] { ++changes; });
  const std::vector<Vec3> two{{0, 0, 0}, {9, 9, 0}};
  // Two points without out handles leave a length of 0, and subscribers are still told once.
  path.SetPoints(two, two, {});
  EXPECT_EQ(path.Length, 0);
  EXPECT_EQ(changes, 1);
}

TEST_F(BezierPathTest, AFollowerTracksItsTimeAndItsControlPoints) {
  Node& target = Root().AddChild("Target");
  auto& follower = Instantiate<UIFollowPath>(Root(), [&](Node& parent) -> Node& {
    Node& node = parent.AddChild("Path");
    auto& follow = node.Add<UIFollowPath>();
    for (const float x : {0.f, 100.f, 400.f}) {
      Node& point = node.AddChild("Point");
      point.SetWorldPosition({x, 50});
      follow.ControlPoints.push_back(point.Add<UIFollowPathControlPoint>());
    }
    follow.SetTarget(target);
    return node;
  });
  // Half of the whole length of 400 lies at x 200.
  follower.TargetTime = 0.5f;
  RunFrames();
  EXPECT_THAT(target.WorldPosition(), IsAt(200, 50));

  // The time now runs from point 1 to point 2. With the latter moved to 500, halfway from 100 is
  // 300.
  follower.mode = FollowMode::ClampedIndex;
  follower.startPointIndex = 1;
  follower.endPointIndex = 2;
  follower.ControlPoints[2]->GetNode().position.x += 100;
  RunFrames();
  EXPECT_THAT(target.WorldPosition(), IsAt(300, 50));

  // Setting one handle mirrors the other, and the target moves without a frame in between.
  follower.ControlPoints[1]->SetInHandle({0, -200, 0});
  EXPECT_EQ(follower.ControlPoints[1]->outHandle, Vec3(0, 200, 0));
  EXPECT_GT(target.WorldPosition().y, 100);
}

}  // namespace
}  // namespace Testing
