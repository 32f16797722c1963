// The award set of the current journey, and the flags of what the lobby is to reveal after a won level.
#pragma once

#include "prelude.h"

namespace Kestrel {

class AwardsState : public StaticState<AwardsState> {
 public:
  // Selects, makes or refreshes the current journey's set.
  static void SetCurrentAwardSet();
  // When an online journey replaces the one chosen offline.
  static void RemoveAwardSetIfPOnlineReplacedOffline();
};

// A journey level was won: records the journey's completion, collects an award level's award, and sets the flags of
// what the lobby is to reveal.
struct HandleJourneyLevelWonCmd {
  static void Execute();
};

}  // namespace Kestrel
