// How many of a mechanic enter the board at once. Its settings give a list of curves over how full of it the board is,
// from 0 (none) to 1 (the most there may be): curve i is the chance that exactly i + 1 enter, and whatever the curves
// leave below 1 is the chance that none do.
#pragma once

#include "engine/anim/curve.h"
#include "prelude.h"

namespace Kestrel {

// `live` as a share of `most`, within 0..1; 0 when `most` is below 1.
constexpr float ShareOfMost(int live, int most) {
  return most < 1 ? 0 : std::clamp(static_cast<float>(live) / most, 0.0f, 1.0f);
}

// One draw: the count, or -1 for none (also without curves).
inline int RollCountFromCurves(std::span<const Curve> curves, float fill, Random& random) {
  if (curves.empty()) return -1;
  const float draw = random.Value();
  float sum = 0;
  for (int i = 0; i < std::ssize(curves); ++i)
    if (draw < (sum += curves[i].Evaluate(fill))) return i + 1;
  return -1;
}

}  // namespace Kestrel
