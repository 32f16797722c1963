/*
 * Computes the In curve of a family and derives the Out and InOut curves from it by reflection.
 * The choice is arithmetic on the enum's numbers, so it depends on their order in threes after
 * Linear.
 */
#include "engine/anim/ease.h"

#include "engine/core/std.h"

namespace Engine {
namespace {

constexpr double kHalfTurn = std::numbers::pi;

float OutElastic(float t) {
  constexpr float kPeriod = 0.3f;
  // The quarter-period shift starts the sine at -1, so the curve starts at 0.
  const auto swing = static_cast<float>(std::sin((t - kPeriod / 4) * (2 * kHalfTurn) / kPeriod));
  return static_cast<float>(std::exp2(-10.0 * t)) * swing + 1;
}

float OutBounce(float t) {
  constexpr float kSpan = 2.75f;
  // A parabola with its lowest value at the middle. Since 7.5625 is 2.75 squared, the second one
  // reaches 0.25 + 0.75 = 1 at both its ends and meets its neighbours.
  const auto hop = [t](float middle, float floor) {
    const float v = t - middle / kSpan;
    return 7.5625f * v * v + floor;
  };
  if (t < 1 / kSpan) return hop(0, 0);
  if (t < 2 / kSpan) return hop(1.5f, 0.75f);
  if (t < 2.5 / 2.75) return hop(2.25f, 0.9375f);
  return hop(2.625f, 0.984375f);
}

// The other two curves of a family are reflections of this one.
float EaseIn(Ease family, float t) {
  switch (family) {
    case Ease::InQuad: return t * t;
    case Ease::InCubic: return t * t * t;
    case Ease::InQuart: return t * t * t * t;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::InSine: return 1 - static_cast<float>(std::cos(t * kHalfTurn / 2));
    case Ease::InExpo: return static_cast<float>(std::exp2(10.0 * (t - 1)));
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::InElastic: return 1 - OutElastic(1 - t);
    case Ease::InBack: return t * t * (2.70158f * t - 1.70158f);
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    default: return t;
  }
}

}  // namespace

float Eased(Ease ease, float t) {
  if (ease <= Ease::Linear || ease > Ease::InOutBounce) return t;
  // OutCubic is 5, so its form is 4 % 3 = 1 and its family is 4, InCubic.
  const int form = (static_cast<int>(ease) - 1) % 3;
  const auto family = static_cast<Ease>(static_cast<int>(ease) - form);
  if (form == 0) return EaseIn(family, t);
  if (form == 1) return 1 - EaseIn(family, 1 - t);
  return t < 0.5f ? EaseIn(family, 2 * t) / 2 : 1 - EaseIn(family, 2 * (1 - t)) / 2;
}

}  // namespace Engine
