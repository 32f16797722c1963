#include "meta/journey/awards/awards_state.h"

#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"

namespace Kestrel {

// TODO(journey): no journey has an award set yet.
void AwardsState::SetCurrentAwardSet() {}

void AwardsState::RemoveAwardSetIfPOnlineReplacedOffline() {}

// TODO(journey): clear the reveal flags first, then unlock an award level's award and flag what the lobby reveals.
void HandleJourneyLevelWonCmd::Execute() {
  const bool completed = !JourneyState::HasMoreLevels();
  if (completed) JourneyState::SetJourneyCompleted(true);
  SagaState::SetCurrentJourneyCompleted(completed);
}

}  // namespace Kestrel
