// Spacing a ticking sound over an animation.
// The leaderboard's scroll ticks are its one caller.
#pragma once

#include "prelude.h"

namespace Palefern::AudioUtils {

// Calls the action at once and then at even steps of game time, the smaller of `repeatCount` and `limit` times in all.
// Ends `totalDuration` after it began, or with its owner.
Routine InvokeSoundsEvenlyWithinTimeAmount(const Object& owner, std::function<void()> action, int repeatCount,
                                           float totalDuration, int limit = std::numeric_limits<int>::max());

}  // namespace Palefern::AudioUtils
