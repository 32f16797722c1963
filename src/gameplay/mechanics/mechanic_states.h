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

// TODO(mechanics): no level has curtains yet, so nothing is ever required or counted here.
struct CurtainState : StaticState<CurtainState> {
  static void AddCurtainColourCount(int colour, int count) { Get().countsByColour_[colour] += count; }
  // The curtains of that colour still on the board; -1 for a colour that has none listed.
  static int GetCurtainCountForColour(int colour) {
    const auto& counts = Get().countsByColour_;
    const auto found = counts.find(colour);
    return found == counts.end() ? -1 : found->second;
  }

  int TotalRequired = 0, TotalCollected = 0;

 private:
  std::map<int, int> countsByColour_;
};

}  // namespace Kestrel
