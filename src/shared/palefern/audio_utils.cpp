/*
 * Spreads repeated calls of an action evenly over a duration.
 */
#include "shared/palefern/audio_utils.h"

namespace Palefern::AudioUtils {

Routine InvokeSoundsEvenlyWithinTimeAmount(const Object&, std::function<void()> action, int repeatCount,
                                           float totalDuration, int limit) {
  if (!action || totalDuration <= 0) co_return;
  const int count = std::min(repeatCount, limit);
  for (int i = 0; i < count; ++i) {
    action();
    // Four calls in 2 seconds fall at 0, 0.5, 1 and 1.5.
    co_await Seconds(totalDuration / count);
  }
}

}  // namespace Palefern::AudioUtils
