#include "meta/journey/awards/awards_state.h"

namespace Kestrel {

// TODO(journey): no journey has an award set yet.
void AwardsState::SetCurrentAwardSet() {}

void AwardsState::RemoveAwardSetIfPOnlineReplacedOffline() {}

}  // namespace Kestrel
