// The kit's measurements of how well the game runs.
#pragma once

#include "prelude.h"

namespace Corvane {

// TODO(telemetry): nothing is measured yet.
struct Telemetry {
  static void Initialize() {}
  static void NotifyGameIsPlayable() {}
};

}  // namespace Corvane
