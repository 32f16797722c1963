// How many things a mechanic adds to the board: a row of probability curves, each read at how full the board already
// is of them, where curve i is the chance of adding i + 1.
#pragma once

#include "engine/anim/curve.h"
#include "prelude.h"

namespace Kestrel {

// How far the board is towards `maxOnScreen`, from 0 to 1; 0 when the maximum is below 1.
float NormalizedCount(int onBoard, int maxOnScreen);

// One draw of the shared source in 0..1 against the running sum of the curves at `t`: the first count whose sum
// exceeds it. `none` without curves, or when the draw reaches the whole sum.
int RollCountFromCurves(const std::vector<Curve>& curves, float t, int none);

}  // namespace Kestrel
