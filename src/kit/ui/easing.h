// The easing curves of the UI kit. They are the engine's, but numbered differently, clamped, and with three changes: a
// spring, a wider in-out back, and elastic curves that meet their ends exactly.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "prelude.h"

namespace Corvane::Ui {

// In the order of their numbers, which are stored in data.
// clang-format off
#define CORVANE_EASES(X)                                 \
  X(Linear)                                              \
  X(EaseInQuad) X(EaseOutQuad) X(EaseInOutQuad)          \
  X(EaseInCubic) X(EaseOutCubic) X(EaseInOutCubic)       \
  X(EaseInQuart) X(EaseOutQuart) X(EaseInOutQuart)       \
  X(EaseInQuint) X(EaseOutQuint) X(EaseInOutQuint)       \
  X(EaseInSine) X(EaseOutSine) X(EaseInOutSine)          \
  X(EaseInExpo) X(EaseOutExpo) X(EaseInOutExpo)          \
  X(EaseInCirc) X(EaseOutCirc) X(EaseInOutCirc)          \
  X(Spring)                                              \
  X(EaseInBounce) X(EaseOutBounce) X(EaseInOutBounce)    \
  X(EaseInBack) X(EaseOutBack) X(EaseInOutBack)          \
  X(EaseInElastic) X(EaseOutElastic) X(EaseInOutElastic)
// clang-format on

#define CORVANE_ENUMERATOR(name) name,
enum class EaseType { CORVANE_EASES(CORVANE_ENUMERATOR) };
#undef CORVANE_ENUMERATOR

namespace Easing {
// Clamps the value to 0 to 1 first. Throws for a type that does not exist.
float Ease(EaseType type, float value);
}  // namespace Easing

// The same curves between any two numbers, `EaseInQuad(start, end, value)`, and their slopes, `EaseInQuadD(...)`.
namespace EasingFunction {

using Ease = EaseType;
inline constexpr float NATURAL_LOG_OF_2 = std::numbers::ln2_v<float>;

struct Function {
  float operator()(float start, float end, float value) const;

  Ease ease;
  bool isDerivative;
};

constexpr Function GetEasingFunction(Ease ease) { return {ease, false}; }
constexpr Function GetEasingFunctionDerivative(Ease ease) { return {ease, true}; }

#define CORVANE_FUNCTIONS(name) inline constexpr Function name{Ease::name, false}, name##D{Ease::name, true};
CORVANE_EASES(CORVANE_FUNCTIONS)
#undef CORVANE_FUNCTIONS
#undef CORVANE_EASES

}  // namespace EasingFunction
}  // namespace Corvane::Ui
