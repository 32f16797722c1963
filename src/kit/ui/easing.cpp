/*
 * Turns an ease type and a time into a curve value, mostly by renumbering the type for the
 * engine's Eased. Both public entry points go through Shape, but Easing::Ease clamps the time
 * first, while EasingFunction hands it over as given.
 */
#include "kit/ui/easing.h"

namespace Corvane::Ui {
namespace {

float Springy(float t) {
  const float wobble = std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f);
  return (wobble + t) * (1 + 1.2f * (1 - t));
}

float InOutBack(float t) {
  constexpr float kOvershoot = 1.70158f * 1.525f;
  // The second half mirrors the first through the middle: t = 0.25 gives u = 0.5 and about -0.1,
  // so t = 0.75 gives about 1.1.
  const float u = 2 * std::min(t, 1 - t), half = u * u * ((kOvershoot + 1) * u - kOvershoot) / 2;
  return t < 0.5f ? half : 1 - half;
}

float Shape(EaseType type, float t) {
  using enum EaseType;
  if (type < Linear || type > EaseInOutElastic)
    throw std::out_of_range(fmt::format("There is no ease number {}", static_cast<int>(type)));
  // Within a run of curves the two numberings advance together.
  const auto engines = [&](EaseType first, Ease sameCurve) {
    // EaseOutQuad is one past EaseInQuad, so it becomes the engine's number one past InQuad.
    return Eased(static_cast<Ease>(static_cast<int>(sameCurve) + static_cast<int>(type) - static_cast<int>(first)), t);
  };
  if (type == Linear) return Clamp01(t);
  // Each test relies on the ones above it and on the order of the enum.
  if (type < Spring) return engines(EaseInQuad, Ease::InQuad);
  if (type == Spring) return Springy(Clamp01(t));
  if (type < EaseInBack) return engines(EaseInBounce, Ease::InBounce);
  if (type < EaseInOutBack) return engines(EaseInBack, Ease::InBack);
  if (type == EaseInOutBack) return InOutBack(t);
  return t == 0 || t == 1 ? t : engines(EaseInElastic, Ease::InElastic);
}

}  // namespace

float Easing::Ease(EaseType type, float value) { return Shape(type, Clamp01(value)); }

float EasingFunction::Function::operator()(float start, float end, float value) const {
  if (!isDerivative) return LerpUnclamped(start, end, Shape(ease, value));
  // Measured just inside the ends, where the elastic curves jump.
  constexpr float kReach = 1.f / 1024;
  const float middle = std::clamp(value, 2 * kReach, 1 - 2 * kReach);
  // A central difference: a value of 0 is measured between 1/1024 and 3/1024.
  return (end - start) * (Shape(ease, middle + kReach) - Shape(ease, middle - kReach)) / (2 * kReach);
}

}  // namespace Corvane::Ui
