/*
 * Evaluates curves, gradients and easing functions at chosen points and compares them with values
 * worked out by hand. Curves and eases are listed in tables, and a failure names its case by index
 * or ease number. Curve and ease tables allow a small tolerance, while the flat curve and the
 * gradient must match exactly.
 */
#include "engine/anim/curve.h"

#include "engine/anim/ease.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

TEST(CurveTest, FollowsTangentsWeightsAndWrapModes) {
  // An infinite tangent makes a step, so 5 still holds at 0.99, just before the key of 9.
  const float step = std::numeric_limits<float>::infinity();
  // A straight line over the times 1 to 3. Looped before its start, 0.5 reads as 2.5 and gives
  // 1.5; mirrored past its end, 3.25 reads as 2.75 and gives 1.75.
  const std::vector<Keyframe> ramp{{1, 0, 1, 1}, {3, 2, 1, 1}};
  const struct {
    Curve curve;
    float time, value;
  } cases[] = {
      {{}, 0.5f, 0},
      {{{{2, 7}}, WrapMode::Loop, WrapMode::Loop}, 5, 7},
      {Curve::Smooth(1, 0), 0.25f, 0.84375f},
      {Curve::Through({{0, 0}, {2, 4}, {3, 0}}), 2.25f, 3},
      {{{{0, 0, 0, 3}, {2, 0, 0, 0}}}, 1, 0.75f},
      {{{{0, 5, 0, step}, {1, 9}}}, 0.99f, 5},
      {{{{0, 0, 0, 0, 0, 1, WeightedMode::Out}, {1, 1}}}, 0.75f, 0.5f},
      {{ramp}, -4, 0},
      {{ramp}, 9, 2},
      {{ramp, WrapMode::Loop, WrapMode::PingPong}, 0.5f, 1.5f},
      {{ramp, WrapMode::Loop, WrapMode::PingPong}, 3.25f, 1.75f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-4) << "case " << &c - cases;
}

TEST(CurveTest, AFlatCurveIsExactlyFlat) {
  for (int i = 0; i <= 100; ++i) ASSERT_EQ(Curve::Constant(1).Evaluate(i / 100.f), 1);
}

TEST(CurveTest, AGradientBlendsBetweenItsKeysAndHoldsItsEnds) {
  const Gradient gradient{{{0.5f, kBlack}, {1, kWhite}, {2, kClear}}};
  EXPECT_EQ(gradient.Evaluate(0), kBlack);
  EXPECT_EQ(gradient.Evaluate(1.5f), kWhite * 0.5f);
  EXPECT_EQ(gradient.Evaluate(3), kClear);
}

TEST(EaseTest, EachFamilyHasItsOwnShape) {
  // InExpo at 0 is 2^-10 and not 0, and the unknown ease 99 returns its input.
  const std::tuple<Ease, float, float> cases[] = {
      {Ease::InQuad, 2, 4},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutQuart, 0.75f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::OutSine, 1.f / 3, 0.5f},
      {Ease::InExpo, 0, 0.0009765625f},
      {Ease::OutCirc, 0.4f, 0.8f},
      {Ease::OutElastic, 0.15f, 1.353553f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {static_cast<Ease>(99), 0.3f, 0.3f},
  };
  for (const auto& [ease, t, value] : cases) EXPECT_NEAR(Eased(ease, t), value, 1e-5) << static_cast<int>(ease);
}

}  // namespace
}  // namespace Testing
