#include "meta/journey/core/journey_services.h"

#include "engine/io/preferences.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"

namespace Kestrel {

int JourneyDataProvider::GetGeneralSagaLevel() const { return SagaState::GetLevelIdx(); }

// TODO(journey): there is no next journey to load yet.
void ClearCurrentJourneyAndLoadNewJourneyCmd::Execute() {}

// TODO(journey): no activation journey is ended yet.
void HandleJourneyCompletedAfterRewardsCmd::Execute() {}

void SetLastJourneyPreferencesKeyCmd::Execute(const std::string& eventGuid) {
  Preferences::SetString(JourneyState::GetLastJourneyGuidKey(), eventGuid);
  Preferences::Save();
}

// TODO(journey): a level unlocks nothing yet.
void TriggerJourneyLevelSetActionsCmd::Execute() {}

}  // namespace Kestrel
