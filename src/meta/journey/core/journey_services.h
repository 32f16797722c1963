// The journey's smaller services: what the container offers of it, the commands that end a journey and load the next,
// and the actions of a newly set level.
#pragma once

#include "prelude.h"

namespace Kestrel {

// The player's progress in the journey, for injected services.
struct IJourneyDataProvider {
  virtual ~IJourneyDataProvider() = default;
  // The index of the current level, counted over all journeys.
  virtual int GetGeneralSagaLevel() const = 0;
};

struct JourneyDataProvider : IJourneyDataProvider {
  int GetGeneralSagaLevel() const override;
};

// Ends the finished journey and loads the next one.
struct ClearCurrentJourneyAndLoadNewJourneyCmd {
  static void Execute();
};

// Ends a completed activation journey.
struct HandleJourneyCompletedAfterRewardsCmd {
  static void Execute();
};

// Records the journey that the player was last told of.
struct SetLastJourneyPreferencesKeyCmd {
  static void Execute(const std::string& eventGuid);
};

// Runs whenever a level becomes the current one.
struct TriggerJourneyLevelSetActionsCmd {
  static void Execute();
};

}  // namespace Kestrel
