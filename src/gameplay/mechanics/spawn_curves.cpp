/*
 * Turns a count into a share from 0 to 1, and draws a spawn count from curves.
 */
#include "gameplay/mechanics/spawn_curves.h"

namespace Kestrel {

float NormalizedCount(int onBoard, int maxOnScreen) {
  return maxOnScreen < 1 ? 0 : std::clamp(static_cast<float>(onBoard) / maxOnScreen, 0.f, 1.f);
}

int RollCountFromCurves(const std::vector<Curve>& curves, float t, int none) {
  if (curves.empty()) return none;
  const float draw = Random::Shared().Value();
  float sum = 0;
  // Chances 0.2 and 0.3 with a draw of 0.4 give 2; a draw of 0.6 gives `none`.
  for (int i = 0; i < std::ssize(curves); ++i)
    if (draw < (sum += curves[i].Evaluate(t))) return i + 1;
  return none;
}

}  // namespace Kestrel
