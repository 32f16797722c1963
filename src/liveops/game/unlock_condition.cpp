/*
 * Maps the payload's condition text to its enum value on request, so reading the JSON does not
 * itself reject an unknown text.
 */
#include "liveops/game/unlock_condition.h"

namespace Kestrel::LeaderboardsModule::Data {

UnlockConditionEnum LeaderboardEventSettingsPayloadData::UnlockCondition() const {
  static constexpr std::pair<std::string_view, UnlockConditionEnum> kTexts[] = {
      {"number_of_games_played", UnlockConditionEnum::NumberOfGamesPlayed},
      {"cohort_day", UnlockConditionEnum::CohortDay},
      {"session_number", UnlockConditionEnum::SessionNumber},
      {"journey_level_reached", UnlockConditionEnum::JourneyLevelReached}};
  // The match is exact and case-sensitive; an absent text equals no entry and so reaches the throw
  // below.
  for (const auto& [text, condition] : kTexts)
    if (unlockCondition == text) return condition;
  throw std::out_of_range("Unknown unlock condition: " + unlockCondition.value_or(""));
}

void LeaderboardEventSettingsPayloadData::Members(JsonMembers& m) {
  m("unlock_condition", unlockCondition);
  m("unlock_value", UnlockValue);
}

}  // namespace Kestrel::LeaderboardsModule::Data
