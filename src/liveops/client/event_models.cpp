/*
 * Binds the event records to their wire names. One Members function per record serves both reading
 * and writing, so a renamed key changes both. Records nest: a response holds events, an event its
 * raw activities, and an activity the optional record of its kind. GetNewCards and Activities
 * filter copies out and leave the stored lists as they are.
 */
#include "liveops/client/event_models.h"

namespace Corvane::LiveOps {

// The payload stays text inside a RawObject, so its keys are not looked at here; an array or a
// number in its place fails the read, while null becomes empty.
void ParametersModel::Members(JsonMembers& m) { m("payload", Payload); }

void ObjectiveSettingsModel::Members(JsonMembers& m) {
  m("key", Key);
  m("payload", Payload);
}

void LocalisationKey::Members(JsonMembers& m) {
  m("key", Key);
  m("value", Value);
}

void ObjectiveGoalModel::Members(JsonMembers& m) {
  m("objective_settings", ObjectiveSettings);
  m("target", Target);
  m("rewards", Rewards);
  m("localisation_keys", LocalisationKeys);
}

void ObjectiveModel::Members(JsonMembers& m) {
  m("id", Id);
  m("rewards", Rewards);
  m("objective_goals", ObjectiveGoals);
  m("objective_settings", ObjectiveSettings);
}

void CollectionChest::Members(JsonMembers& m) {
  m("tier", Tier);
  m("min_rarities", MinRarities);
}

void CollectionCard::Members(JsonMembers& m) {
  m("asset_key", AssetKey);
  m("rarity", Rarity);
  m("quantity", Quantity);
  m("new", New);
  m("position", Position);
  m("duplicate_conversion", DuplicateConversion);
  m("rewards", Rewards);
}

// New is a number, not a flag: 0 means seen and anything else new, so cards with New 0, 2 and 1
// give the second and third.
std::vector<CollectionCard> CollectionModel::GetNewCards() const {
  std::vector<CollectionCard> cards;
  std::ranges::copy_if(Cards, std::back_inserter(cards), [](const CollectionCard& card) { return card.New != 0; });
  return cards;
}

void CollectionModel::Members(JsonMembers& m) {
  m("id", Id);
  m("rewards", Rewards);
  m("chests", Chests);
  m("cards", Cards);
}

void RaceBotSpeedModel::Members(JsonMembers& m) {
  m("target", Target);
  m("speed", Speed);
  // Must follow the speed line, as Speed holds its old value until then. NaN or an infinity fails
  // a read; writing skips the check.
  if (m.Reading() && !std::isfinite(Speed)) m.Fail("a speed must be a finite number");
}

void RaceBotModel::Members(JsonMembers& m) {
  m("bot_number", BotNumber);
  m("minimum_range", MinimumRange);
  m("maximum_range", MaximumRange);
  m("speeds", Speeds);
}

void RankedRewardsModel::Members(JsonMembers& m) {
  m("rank", Rank);
  m("rewards", Rewards);
}

void RaceModel::Members(JsonMembers& m) {
  m("id", Id);
  m("target", Target);
  m("player_speed_reference", PlayerSpeedReference);
  m("ranked_rewards", RankedRewards);
  m("bots", Bots);
  m("activity_settings", ActivitySettings);
}

void LeaderboardBotModel::Members(JsonMembers& m) {
  m("set_number", SetNumber);
  m("bots_number", BotsNumber);
  m("minimum_range", MinimumRange);
  m("maximum_range", MaximumRange);
  m("bots_settings", ParametersSettingsModel);
}

void LeaderboardModel::Members(JsonMembers& m) {
  m("id", Id);
  m("win_flow_animation", WinFlowAnimation);
  m("ranked_rewards", RankedRewards);
  m("bot_sets", Bots);
  m("leaderboard_settings", ParametersSettingsModel);
}

void ClientLeaderboardModel::Members(JsonMembers& m) {
  m("tier", Tier);
  m("promotion_level", PromotionLevel);
  m("demotion_level", DemotionLevel);
  m("client_leaderboard", ClientLeaderboard);
}

void LeaguesModel::Members(JsonMembers& m) { m("client_leaderboards", ClientLeaderboards); }

void ActivityModel::Members(JsonMembers& m) {
  m("start_at", StartAt);
  m("end_at", EndAt);
  // A text that this client does not know becomes None instead of failing the whole response. The
  // type is written by name, so such an activity is written back as "None".
  m("type", Type);
  m("config_ref", ConfigRef);
  m("objective", Objective);
  m("collection", Collection);
  m("race", Race);
  m("client_leaderboard", Leaderboard);
  m("leagues", Leagues);
  m("participation_window", ParticipationWindow);
}

// RawActivities keeps the unknown kinds too, and Members writes that list, not this filtered copy.
// Types "race", "quest" and "leagues" give the first and third.
std::vector<ActivityModel> EventModel::Activities() const {
  std::vector<ActivityModel> known;
  std::ranges::copy_if(RawActivities, std::back_inserter(known),
                       [](const ActivityModel& activity) { return activity.Type != ActivityType::None; });
  return known;
}

void EventModel::Members(JsonMembers& m) {
  m("event_id", Id);
  m("event_configuration_id", EventConfigurationId);
  m("start_at", StartAt);
  m("end_at", EndAt);
  m("type_key", TypeKey);
  m("parameters", ParametersModel);
  m("activities", RawActivities);
}

void EventsCurrentResponse::Members(JsonMembers& m) { m("events", Events); }

}  // namespace Corvane::LiveOps
