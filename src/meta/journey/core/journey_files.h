// The two files that define what the journey plays: the list of journeys on offer (activation events) and each
// journey's levels file. Whatever reads or writes either goes through here, so that a file that yields no playable
// journey is refused in one place, before anything caches, keeps or installs it.
#pragma once

#include "prelude.h"
#include "shared/data/journey_file.h"

namespace Kestrel {

using ActivationEventPtr = std::shared_ptr<GameServerActivationEventDataModel>;
using ActivationEventList = std::vector<ActivationEventPtr>;

struct JourneyFiles {
  // The shipped copies, in the resources.
  static constexpr const char* kOfflineDataFolder = "OfflineData";
  static constexpr const char* kActivationEventsResource = "activation_events";
  static constexpr const char* kOfflineJourneyLevelsResource = "offline-journey-levels";

  // Throws JsonError for a damaged file. Null for one that holds no level: it gives no journey to play. Pages of more
  // levels than any saga are dropped, logged.
  static std::shared_ptr<GameServerJourneyDataModel> ReadLevels(std::string_view text);
  // With the goals' record names, on one line.
  static std::string WriteLevels(const GameServerJourneyDataModel& record);
  // Throws JsonError.
  static std::shared_ptr<GameServerActivationEventsDataModel> ReadActivationEvents(std::string_view text);
  static std::string WriteActivationEvents(const GameServerActivationEventsDataModel& events);

  // The pages must share out exactly the levels. A mismatch is logged and reported, and the journey is used all the
  // same.
  static void ValidateData(const GameServerJourneyDataModel& record, int journeyId);
};

}  // namespace Kestrel
