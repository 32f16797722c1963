// The ads as the driver sees them: what is on the screen, what failed to display and what the bidding stand-ins were
// handed.
#pragma once

#include "engine/json/json.h"

namespace Kestrel {

// Null before the ads module exists; else whether an ad is on, the own video on the screen (its creative and whether
// its close button shows, or null), the display failures of this run, the bid partner's answers that the mediation
// was handed (by ad unit) and the first-party value that its network was given (or null).
Json DescribeAds();

}  // namespace Kestrel
