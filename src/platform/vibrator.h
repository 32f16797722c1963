// The device's vibration motor. A desktop has none, so the game hides its vibration setting; a test that sets
// `isPresent` finds here what would have been played.
#pragma once

#include "prelude.h"

namespace Engine::Platform {

// Milliseconds: the delay before the first buzz, then a buzz and a gap in turn.
using VibrationPattern = std::vector<std::int64_t>;

struct Vibrator : StaticState<Vibrator> {
  int RegisterShape(VibrationPattern pattern) {
    shapes.push_back(std::move(pattern));
    return static_cast<int>(shapes.size()) - 1;
  }
  void TriggerShape(int id) { TriggerRaw(shapes.at(id)); }
  void TriggerRaw(VibrationPattern pattern) { played.push_back(std::move(pattern)); }
  void StopVibrating() { ++stops; }

  bool isPresent = false;
  std::vector<VibrationPattern> shapes, played;
  int stops = 0;
};

}  // namespace Engine::Platform
