/*
 * Holds the non-template half of the event code. The converter template calls the time and payload
 * helpers here, and the Members methods fix which fields each stored record reads and writes. Take
 * keeps points from being counted twice, and the registry passes state changes on to its
 * listeners.
 */
#include "liveops/game/live_ops_events.h"

namespace Kestrel {

using LeaderboardsModule::Data::LeaderboardEventSettingsPayloadData;

void BaseLiveOpsEventData::Members(JsonMembers& m) {
  JSON_FIELDS(m, StartDate, EndDate, EventId, ConfigRef, UnlockCondition, UnlockValue, IsStarted, IsCompleted);
  // The game writes only the conditions it knows: any other number is a damaged record.
  const std::vector<UnlockConditionEnum> known = EnumValues<UnlockConditionEnum>();
  // Must follow the field list above, which fills UnlockCondition when reading; writing skips the
  // check.
  if (m.Reading() && std::ranges::find(known, UnlockCondition) == known.end())
    m.Fail(fmt::format("{} is no unlock condition", static_cast<int>(UnlockCondition)));
}

EventLiveOpsConfigLoader::EventLiveOpsConfigLoader(Container& container)
    : BaseLiveOpsConfigLoader(container.Resolve<ILiveOpsService>(), container.Resolve<IAppLifecycleHelper>(),
                              container.Resolve<IDateTimeProvider>()) {}

DateTime FromServerSeconds(std::int64_t seconds) { return DateTime::UnixEpoch() + TimeSpan::FromSeconds(seconds); }

// Only an absent EndAt means endless; a present 0 is the Unix epoch, long expired.
DateTime ActivityEnd(const ActivityModel& activity) {
  return activity.EndAt ? FromServerSeconds(*activity.EndAt) : DateTime::Max().WithKind(DateKind::Utc);
}

LeaderboardEventSettingsPayloadData ConvertParametersPayload(const std::string& payload) {
  try {
    // An unknown unlock condition passes here, as it is kept as text, and throws only when
    // UnlockCondition() is called.
    return ParseJson<LeaderboardEventSettingsPayloadData>(payload);
  } catch (const JsonError& error) {
    throw std::invalid_argument(fmt::format("The event's parameters do not read: {}", error.what()));
  }
}

// With 30 points stored for this game, 50 collected returns 20 and stores 50; repeating the call
// returns 0.
int BankedGamePoints::Take(std::int64_t game, int collected) {
  // What a record took is never less than nothing, whatever a damaged file says.
  const int taken = game != 0 && GameStartedTimestamp == game ? std::max(Points, 0) : 0;
  // Set only after the comparison above, which needs the previous game's start.
  GameStartedTimestamp = game;
  Points = std::max(taken, collected);
  return Points - taken;
}

void BankedGamePoints::Members(JsonMembers& m) {
  m("game_started_timestamp", GameStartedTimestamp);
  m("points", Points);
}

void LeaguesAccumulationData::Members(JsonMembers& m) {
  m("tiles_accumulated_since_last_animation", TilesAccumulatedSinceLastAnimation);
  m("banked_game", BankedGame, JsonFlags::OmitNull);
}

void LiveOpsEventStateChangeRegistry::Initialize(Event<>& started, Event<>& completed) {
  started.Subscribe(*this, &LiveOpsEventStateChangeRegistry::Notify);
  completed.Subscribe(*this, &LiveOpsEventStateChangeRegistry::Notify);
}

void LiveOpsEventStateChangeRegistry::Notify() {
  // Iterates over a copy, so a listener may register or unregister during the call.
  for (const auto& listener : std::vector(Registry)) listener->OnAnyLiveOpsEventStateChanged();
}

}  // namespace Kestrel
