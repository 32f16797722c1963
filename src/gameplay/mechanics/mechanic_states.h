// What the mechanics of the level in play have collected.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct BalloonTargetDataModel;

// TODO(mechanics): no level has any mechanic yet.
struct BalloonState : StaticState<BalloonState> {
  static std::vector<std::shared_ptr<BalloonTargetDataModel>> GetBalloonTargets() { return {}; }
};

struct FireworksState : StaticState<FireworksState> {
  int CollectedCount = 0;
};

struct BoxMechanicState : StaticState<BoxMechanicState> {
  int CollectedCount = 0;
};

}  // namespace Kestrel
