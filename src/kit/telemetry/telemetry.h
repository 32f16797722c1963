// The kit's measurements of how well the game runs.
#pragma once

#include "prelude.h"

namespace Corvane {

// TODO(telemetry): the facade over the collectors (collectors.h), which the remote "telemetry" record switches and
// which reports through the analytics pipeline. Until it lands, no collector is started.
struct Telemetry {
  static void Initialize() {}
  static void NotifyGameIsPlayable() {}
};

}  // namespace Corvane
