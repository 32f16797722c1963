// The journey that the game ships, installed as a start without a download installs it.
#pragma once

#include "engine/io/resources.h"
#include "meta/journey/core/journey_caching_state.h"
#include "meta/journey/core/journey_files.h"
#include "meta/journey/core/journey_state.h"

namespace Fuzzing {

inline void InstallShippedJourney() {
  using namespace Kestrel;
  const std::string levels = Resources::Text(fmt::format("{}/{}", JourneyFiles::kOfflineDataFolder,
                                                         JourneyFiles::kOfflineJourneyLevelsResource))
                                 .value_or("");
  JourneyState::SetGameServerJourneyDataModelFromResources(JourneyCachingState::LoadModelFromJsonData(levels), 1, true);
}

}  // namespace Fuzzing
