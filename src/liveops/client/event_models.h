// The live-operations events: a time window, a type key, free parameters and a list of activities of five kinds. The
// client only caches and hands them on; the game's event framework and the leagues read them.
// The live-operations client offers this to games, and the leagues build on it; this game calls only some of it.
#pragma once

#include "liveops/client/protocol_items.h"

namespace Corvane::LiveOps {

struct ParametersModel {
  RawObject Payload;

  void Members(JsonMembers& m);
};

struct ObjectiveSettingsModel {
  std::string Key;
  RawObject Payload;

  void Members(JsonMembers& m);
};

struct LocalisationKey {
  std::string Key, Value;

  void Members(JsonMembers& m);
};

struct ObjectiveGoalModel {
  ObjectiveSettingsModel ObjectiveSettings;
  int Target = 0;
  std::vector<CachedItemContent> Rewards;
  std::vector<LocalisationKey> LocalisationKeys;

  void Members(JsonMembers& m);
};

struct ObjectiveModel {
  int Id = 0;
  std::vector<CachedItemContent> Rewards;
  std::vector<ObjectiveGoalModel> ObjectiveGoals;
  ObjectiveSettingsModel ObjectiveSettings;

  void Members(JsonMembers& m);
};

struct CollectionChest {
  std::uint32_t Tier = 0;
  std::vector<std::uint32_t> MinRarities;

  void Members(JsonMembers& m);
};

struct CollectionCard {
  std::string AssetKey;
  std::uint32_t Rarity = 0, Quantity = 0, New = 0, Position = 0;
  std::vector<CachedItemContent> DuplicateConversion, Rewards;

  void Members(JsonMembers& m);
};

struct CollectionModel {
  std::uint32_t Id = 0;
  std::vector<CachedItemContent> Rewards;
  std::vector<CollectionChest> Chests;
  std::vector<CollectionCard> Cards;

  // The cards that the player has not seen, in card order.
  std::vector<CollectionCard> GetNewCards() const;
  void Members(JsonMembers& m);
};

struct RaceBotSpeedModel {
  int Target = 0;
  float Speed = 0;

  void Members(JsonMembers& m);
};

struct RaceBotModel {
  int BotNumber = 0, MinimumRange = 0, MaximumRange = 0;
  std::vector<RaceBotSpeedModel> Speeds;

  void Members(JsonMembers& m);
};

struct RankedRewardsModel {
  int Rank = 0;
  std::vector<CachedItemContent> Rewards;

  void Members(JsonMembers& m);
};

struct RaceModel {
  std::uint32_t Id = 0;
  int Target = 0;
  std::optional<int> PlayerSpeedReference;
  std::vector<RankedRewardsModel> RankedRewards;
  std::vector<RaceBotModel> Bots;
  ObjectiveSettingsModel ActivitySettings;

  void Members(JsonMembers& m);
};

struct LeaderboardBotModel {
  int SetNumber = 0, BotsNumber = 0, MinimumRange = 0, MaximumRange = 0;
  ParametersModel ParametersSettingsModel;

  void Members(JsonMembers& m);
};

struct LeaderboardModel {
  int Id = 0;
  bool WinFlowAnimation = false;
  std::vector<RankedRewardsModel> RankedRewards;
  std::vector<LeaderboardBotModel> Bots;
  ParametersModel ParametersSettingsModel;

  void Members(JsonMembers& m);
};

struct ClientLeaderboardModel {
  int Tier = 0, PromotionLevel = 0, DemotionLevel = 0;
  std::optional<LeaderboardModel> ClientLeaderboard;

  void Members(JsonMembers& m);
};

struct LeaguesModel {
  std::vector<ClientLeaderboardModel> ClientLeaderboards;

  void Members(JsonMembers& m);
};

enum class ActivityType { None, Collection, Objective, Race, Leaderboard, Leagues };
ENUM_TEXTS(ActivityType, {None, "None"}, {Collection, "collection"}, {Objective, "objective"}, {Race, "race"},
           {Leaderboard, "client_leaderboard"}, {Leagues, "leagues"})
LENIENT_ENUM(ActivityType)

// Only the member of its kind is filled; nothing checks that it matches the type.
struct ActivityModel {
  std::int64_t StartAt = 0;
  std::optional<std::int64_t> EndAt;
  ActivityType Type = ActivityType::None;
  std::string ConfigRef;
  std::optional<ObjectiveModel> Objective;
  std::optional<CollectionModel> Collection;
  std::optional<RaceModel> Race;
  std::optional<LeaderboardModel> Leaderboard;
  std::optional<LeaguesModel> Leagues;
  std::optional<std::int64_t> ParticipationWindow;

  void Members(JsonMembers& m);
};

struct EventModel {
  int Id = 0, EventConfigurationId = 0;
  std::int64_t StartAt = 0;
  std::optional<std::int64_t> EndAt;  // None for an event that never ends.
  std::string TypeKey;
  LiveOps::ParametersModel ParametersModel;
  std::vector<ActivityModel> RawActivities;

  // The activities of the kinds this client knows, in the order sent.
  std::vector<ActivityModel> Activities() const;
  void Members(JsonMembers& m);
};

struct EventsCurrentResponse {
  std::optional<std::vector<EventModel>> Events;

  void Members(JsonMembers& m);
};

}  // namespace Corvane::LiveOps
