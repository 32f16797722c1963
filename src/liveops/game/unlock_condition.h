// What a live-operations event must see reached before it opens to the player, as its parameters name it.
#pragma once

#include "prelude.h"

namespace Kestrel::LeaderboardsModule::Data {

enum class UnlockConditionEnum { NumberOfGamesPlayed, CohortDay, SessionNumber, JourneyLevelReached };
ENUM_NAMES(UnlockConditionEnum, NumberOfGamesPlayed, CohortDay, SessionNumber, JourneyLevelReached)

// The event's parameters payload.
struct LeaderboardEventSettingsPayloadData {
  std::optional<std::string> unlockCondition;
  int UnlockValue = 0;

  // Throws std::out_of_range for a text that names no condition, or none.
  UnlockConditionEnum UnlockCondition() const;
  void Members(JsonMembers& m);
};

}  // namespace Kestrel::LeaderboardsModule::Data
