#include "meta/journey/awards/awards_state.h"

namespace Kestrel {

// TODO(journey): no journey has an award set yet.
void AwardsState::SetCurrentAwardSet() {}

void AwardsState::RemoveAwardSetIfPOnlineReplacedOffline() {}

std::shared_ptr<std::vector<AwardSet>> AwardsService::GetAwardsSet() { return nullptr; }

}  // namespace Kestrel
