// The award set of the current journey, and the flags of what the lobby is to reveal after a won level.
#pragma once

#include "prelude.h"

namespace Kestrel {

// One journey's award set, as "user-awards.json" keeps it.
struct AwardSet {
  std::string assetBundleRewards;  // Its atlas holds the award pictures.
};

// The file "user-awards.json" and its list of sets.
struct AwardsService {
  // Null while no file is loaded.
  static std::shared_ptr<std::vector<AwardSet>> GetAwardsSet();
};

class AwardsState : public StaticState<AwardsState> {
 public:
  // Selects, makes or refreshes the current journey's set.
  static void SetCurrentAwardSet();
  // When an online journey replaces the one chosen offline.
  static void RemoveAwardSetIfPOnlineReplacedOffline();
};

}  // namespace Kestrel
