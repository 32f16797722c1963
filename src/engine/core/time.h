// Frame time. Game code never reads a system clock for durations: the frame loop advances these values, by real time
// in the game and by fixed steps in the driver and the tests.
#pragma once

#include "engine/core/static_state.h"

namespace Engine {

struct Time : StaticState<Time> {
  static constexpr float kFixedStep = 0.02f;
  // A longer frame counts as this much game time, so a stall does not make animations jump.
  static constexpr float kLongestFrame = 1.f / 3;

  float scale = 1;          // 0 stops game time.
  float delta = 0;          // Game seconds of this frame.
  float unscaledDelta = 0;  // Real seconds of this frame.
  double now = 0;           // Game seconds since the start.
  double real = 0;          // Real seconds since the start, including time in the background.
  std::int64_t frame = 0;
};

}  // namespace Engine
