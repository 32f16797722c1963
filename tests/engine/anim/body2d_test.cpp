/*
 * Checks that Body2D moves and turns its node in fixed steps, against the same motion worked out
 * by hand. A counter on the same node tells how many steps really ran, and the expected motion is
 * advanced by exactly that many, so the results can be compared without a tolerance.
 */
#include "engine/anim/body2d.h"

#include "engine/core/time.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

struct StepCounter : Component {
  void FixedUpdate() override { ++steps; }
  int steps = 0;
};

// The node is declared first because the body and the counter are added to it during
// initialisation.
struct Body2DTest : AppTest {
  Node& node = Root().AddChild("Piece");
  Body2D& body = node.Add<Body2D>();
  StepCounter& counter = node.Add<StepCounter>();
};

// The same motion, stepped by hand: semi-implicit Euler with damping as a divisor.
struct Expected {
  Vec2 position{}, velocity{};
  float rotation = 0, angularVelocity = 0;

  // Velocity is updated before position, which uses the new value. Swapping them would break the
  // exact comparisons.
  void Step(const Body2D& body, int steps) {
    for (constexpr float h = Time::kFixedStep; steps-- > 0;) {
      velocity = (velocity + Body2D::kGravity * body.gravityScale * h) / (1 + h * body.linearDamping);
      angularVelocity /= 1 + h * body.angularDamping;
      position += velocity * h;
      rotation += angularVelocity * h;
    }
  }
};

TEST_F(Body2DTest, ImpulsesAndGravityMoveAndTurnTheNodeWithDamping) {
  body.gravityScale = 30;
  body.linearDamping = 0.1f;
  body.angularDamping = 0.75f;
  body.AddForce({120, 200});
  body.AddTorque(std::numbers::pi_v<float>);
  EXPECT_EQ(body.velocity, Vec2(120, 200));
  // The torque is in radians and the velocity in degrees, so pi gives 180.
  EXPECT_FLOAT_EQ(body.angularVelocity, 180);

  RunSeconds(1);
  Expected expected{.velocity = {120, 200}, .angularVelocity = 180};
  expected.Step(body, counter.steps);
  EXPECT_NEAR(counter.steps, 50, 1);
  EXPECT_EQ(node.position, expected.position);
  EXPECT_EQ(node.rotation, expected.rotation);
  EXPECT_EQ(body.velocity, expected.velocity);
  // Near the continuous motion: having risen, it falls under 30 x 9.81, and both drags have slowed it.
  EXPECT_NEAR(body.velocity.x, 120 * std::exp(-0.1f), 0.1f);
  // Gravity of 294.3 over a damping of 0.1 gives a final speed of -2943; the start at 200 lies
  // 3143 above it, and that gap decays.
  EXPECT_NEAR(body.velocity.y, -2943 + 3143 * std::exp(-0.1f), 1);
  EXPECT_NEAR(body.angularVelocity, 180 * std::exp(-0.75f), 1);
  // The integral of the decaying spin: 180 / 0.75 = 240.
  EXPECT_NEAR(node.rotation, 240 * (1 - std::exp(-0.75f)), 2);
}

TEST_F(Body2DTest, ItMovesInFixedStepsWhateverTheFrames) {
  body.gravityScale = 2;
  body.AddForce({10, 5});
  body.AddTorque(1);
  Expected expected{.velocity = {10, 5}, .angularVelocity = body.angularVelocity};
  // Long and short frames: the body moves by the fixed step alone.
  for (int frame = 0; frame < 32; ++frame) app->RunFrame(frame < 10 ? 0.05 : 0.005);
  // Ten frames of 0.05 and 22 of 0.005 make 0.61 seconds, about 30 steps at 50 a second.
  EXPECT_NEAR(counter.steps, 30, 1);
  expected.Step(body, counter.steps);
  EXPECT_EQ(node.position, expected.position);
  EXPECT_EQ(node.rotation, expected.rotation);
}

TEST_F(Body2DTest, ADisabledBodyOrAnInactiveNodeStaysPut) {
  body.AddForce({5, 5});
  body.SetEnabled(false);
  RunSeconds(0.5);
  EXPECT_EQ(node.position, Vec2());
  body.SetEnabled(true);
  node.SetActive(false);
  RunSeconds(0.5);
  EXPECT_EQ(node.position, Vec2());
  // No new impulse is given, so moving again shows that the velocity was kept.
  node.SetActive(true);
  RunSeconds(0.1);
  EXPECT_GT(node.position.x, 0);
}

}  // namespace
}  // namespace Testing
