// Hands the first-party data of the ads configuration ("liftoff") to the network that takes it: only the player's
// predicted lifetime value. Each configuration replaces what the last one gave.
#pragma once

#include "kit/ads/ads_config.h"
#include "prelude.h"

namespace Corvane::Ads::FirstParty {

class FirstPartyDataHelper {
 public:
  // Clears first, always. A value that is no number is logged and not passed on.
  static void SetFirstPartyData(const FirstPartyDataSettings& settings);
};

}  // namespace Corvane::Ads::FirstParty
