// The records that every league rule passes around: the league as the live-operations server describes it (a remote
// league of tiers, each with bot groups and rewards by place) and as the player has it (the saved active league, with
// its bots). A remote league comes only from the converters here; a saved one only from its builder.
#pragma once

#include "engine/core/random_streams.h"
#include "kit/core/game_server_models.h"
#include "liveops/game/live_ops_events.h"

namespace Kestrel::LeaderboardsModule {

using Corvane::Reward;

// Every unseeded draw of the leagues comes from their own stream, so that neither a league nor the feature's being
// there shifts what a seeded game draws.
inline Random& LeagueRandom() { return RandomStream("leagues"); }

struct LeagueTierId {
  int id = 0;

  int Index() const { return id; }
  bool operator==(const LeagueTierId&) const = default;
  void Members(JsonMembers& m);
};

struct ColorProbability {
  int Game = 0;
  float Probability = 0;

  bool operator==(const ColorProbability&) const = default;
  void Members(JsonMembers& m);
};

// A group of bots that share a score range.
struct BotsMetadata {
  int Count = 0, MinimumRange = 0, MaximumRange = 0;

  bool operator==(const BotsMetadata&) const = default;
  std::string ToString() const;
};

struct ChestRewardMetadata {
  Reward Chest;
  int Rank = 0;

  void Members(JsonMembers& m);
};

namespace Data {
enum class LeagueTransitionType { Up, Down, Same };
ENUM_NAMES(LeagueTransitionType, Up, Down, Same)
}  // namespace Data
using Data::LeagueTransitionType;

// One row of a standings view. Places count from 1.
struct ParticipantViewData {
  std::string Name;
  std::string AvatarPicture;  // The avatar's sprite.
  int LeaguePosition = 0;
  int Score = 0;
  bool IsUser = false;
  LeagueTransitionType TransitionType = LeagueTransitionType::Same;
  std::optional<Corvane::Reward> Reward;

  // Shows at most five digits.
  std::string ScoreToDisplay() const;
};

namespace Bots {

// The ranges from which each bot's playing habits are drawn, in hours.
struct LeaguesBotParameters {
  double MinDailyPlayTimeStartHour = 0, MaxDailyPlayTimeStartHour = 24;
  double MinDailyPlayTimeInHours = 0.5, MaxDailyPlayTimeInHours = 16;
  double MinCurvature = 0.3f, MaxCurvature = 0.7f;

  bool operator==(const LeaguesBotParameters&) const = default;
};

// One generated bot, as the league saves it.
struct LeagueBotIdentityParameters {
  std::string Name;
  int AvatarIndex = 0;
  int TargetScore = 0;
  double DailyPlayTimeStartHour = 0, DailyPlayTimeInHours = 0, Curvature = 0;

  bool operator==(const LeagueBotIdentityParameters&) const = default;
  void Members(JsonMembers& m);
};

}  // namespace Bots

// One tier of a league as received. Nothing sets its zones, so a received league promotes and demotes nobody.
class LeagueTierMetadata {
 public:
  static constexpr double MaxRangeDeviation = 0.02;

  LeagueTierMetadata(LeagueTierId tier, std::vector<BotsMetadata> bots,
                     std::optional<Bots::LeaguesBotParameters> botParameters, std::string color,
                     std::vector<ChestRewardMetadata> rewards, std::vector<ColorProbability> colorProbabilities);

  LeagueTierId Tier() const { return tier_; }
  int NumberOfBots() const { return numberOfBots_; }
  const std::vector<BotsMetadata>& Bots() const { return bots_; }
  const std::optional<Bots::LeaguesBotParameters>& BotParameters() const { return botParameters_; }
  const std::string& Color() const { return color_; }
  const std::vector<ChestRewardMetadata>& Rewards() const { return rewards_; }
  const std::vector<ColorProbability>& ColorProbabilities() const { return colorProbabilities_; }
  // Whether the zone is set; `place` is then its place.
  bool TryGetPromotionZone(int& place) const { return TryGet(promotionZone_, place); }
  bool TryGetDemotionZone(int& place) const { return TryGet(demotionZone_, place); }

 private:
  LeagueTierId tier_;
  int numberOfBots_ = 0;
  std::optional<int> promotionZone_, demotionZone_;
  std::vector<BotsMetadata> bots_;
  std::vector<ChestRewardMetadata> rewards_;
  std::optional<Bots::LeaguesBotParameters> botParameters_;
  std::string color_;
  std::vector<ColorProbability> colorProbabilities_;

  static bool TryGet(const std::optional<int>& zone, int& place) {
    if (zone) place = *zone;
    return zone.has_value();
  }
};

class RemoteLeagueMetadata : public BaseLiveOpsEventMetadata {
 public:
  RemoteLeagueMetadata(BaseLiveOpsEventMetadata base, std::vector<LeagueTierMetadata> tiers);

  int TierCount() const { return std::ssize(tiers_); }
  const LeagueTierMetadata* GetBaseTier() const { return GetTierData({0}); }
  // The first tier when none has that id; null when there are no tiers.
  const LeagueTierMetadata* GetTierData(LeagueTierId id) const;
  LeagueTierId GetNextTier(LeagueTierId id) const { return {std::min(id.id + 1, std::max(TierCount() - 1, 0))}; }
  LeagueTierId GetPreviousTier(LeagueTierId id) const { return {std::max(id.id - 1, 0)}; }

 private:
  std::vector<LeagueTierMetadata> tiers_;  // By tier id.
};

// The league the player has: the one in play, or the last one completed. A league of more than MaxBots bots, from a
// server or a file, is damage.
struct ActiveLeagueData : BaseLiveOpsEventData {
  class Builder;
  static constexpr int MaxBots = 1000;

  LeagueTierId Tier;
  std::vector<Bots::LeagueBotIdentityParameters> Bots;
  std::optional<int> PromotionZone, DemotionZone;
  LeagueTierId NextTier, PrevTier;
  std::string Color;
  std::vector<ChestRewardMetadata> Rewards;
  std::vector<ColorProbability> ColorProbabilities;

  static Builder FromTier(LeagueTierId tier);
  void Members(JsonMembers& m);
};

class ActiveLeagueData::Builder final
    : public BaseLiveOpsEventData::BaseLiveOpsEventDataBuilder<ActiveLeagueData, Builder> {
 public:
  using BaseLiveOpsEventDataBuilder::BaseLiveOpsEventDataBuilder;

  Builder& PromoteAbove(int place) { return Set(target_.PromotionZone, place); }
  Builder& DemoteBelow(int place) { return Set(target_.DemotionZone, place); }
  Builder& WithBots(std::vector<Bots::LeagueBotIdentityParameters> bots) {
    botsSet_ = true;
    return Set(target_.Bots, std::move(bots));
  }
  Builder& WithRewards(std::vector<ChestRewardMetadata> rewards) { return Set(target_.Rewards, std::move(rewards)); }
  Builder& WithColorProbabilities(std::vector<ColorProbability> list) {
    return Set(target_.ColorProbabilities, std::move(list));
  }
  Builder& WithColor(std::string name) { return Set(target_.Color, std::move(name)); }
  Builder& WithNextTier(LeagueTierId tier) { return Set(target_.NextTier, tier); }
  Builder& WithPreviousTier(LeagueTierId tier) { return Set(target_.PrevTier, tier); }

 private:
  void BeforeCreate() override {
    if (!botsSet_) target_.Bots.clear();
  }

  bool botsSet_ = false;
};

// The record of a completed league.
struct LeagueCompletionData {
  int Position = 0, Score = 0;
  LeagueTierId CompletedLeagueId, NextLeagueId;
  LeagueTransitionType TransitionType = LeagueTransitionType::Same;
  std::optional<Corvane::Reward> Reward;

  void Members(JsonMembers& m);
};

}  // namespace Kestrel::LeaderboardsModule
