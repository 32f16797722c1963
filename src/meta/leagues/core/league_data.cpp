/*
 * Holds the JSON mappings of the league records and the few rules applied when they are built,
 * looked up or shown. Received tiers are sorted once at construction, and lookups rely on that
 * order.
 */
#include "meta/leagues/core/league_data.h"

namespace Kestrel::LeaderboardsModule {

void LeagueTierId::Members(JsonMembers& m) { JSON_FIELDS(m, id); }

void ColorProbability::Members(JsonMembers& m) { JSON_FIELDS(m, Game, Probability); }

// The maximum comes first, as in "[Count: 9, Score: 1000-600]".
std::string BotsMetadata::ToString() const {
  return fmt::format("[Count: {}, Score: {}-{}]", Count, MaximumRange, MinimumRange);
}

void ChestRewardMetadata::Members(JsonMembers& m) { JSON_FIELDS(m, Chest, Rank); }

// 99999 still shows in full; from 100000 on the text stays "99999+".
std::string ParticipantViewData::ScoreToDisplay() const { return Score < 100000 ? std::to_string(Score) : "99999+"; }

void Bots::LeagueBotIdentityParameters::Members(JsonMembers& m) {
  m("name", Name);
  m("avatar_index", AvatarIndex);
  m("target_score", TargetScore);
  m("daily_play_time_start_hour", DailyPlayTimeStartHour);
  m("daily_play_time_in_hours", DailyPlayTimeInHours);
  m("curvature", Curvature);
}

LeagueTierMetadata::LeagueTierMetadata(LeagueTierId tier, std::vector<BotsMetadata> bots,
                                       std::optional<Bots::LeaguesBotParameters> botParameters, std::string color,
                                       std::vector<ChestRewardMetadata> rewards,
                                       std::vector<ColorProbability> colorProbabilities)
    : tier_(tier),
      bots_(std::move(bots)),
      rewards_(std::move(rewards)),
      botParameters_(botParameters),
      color_(std::move(color)),
      colorProbabilities_(std::move(colorProbabilities)) {
  // Sums the member, because the `bots` parameter has already been moved from.
  for (const BotsMetadata& group : bots_) numberOfBots_ += group.Count;
}

RemoteLeagueMetadata::RemoteLeagueMetadata(BaseLiveOpsEventMetadata base, std::vector<LeagueTierMetadata> tiers)
    : BaseLiveOpsEventMetadata(std::move(base)), tiers_(std::move(tiers)) {
  // The stable sort keeps tiers of equal id in the order given, so GetTierData finds the earliest
  // of them, and its fallback is the lowest id.
  std::ranges::stable_sort(tiers_, {}, [](const LeagueTierMetadata& tier) { return tier.Tier().id; });
}

// The pointer refers into this object's own list, so it must not outlive the league.
const LeagueTierMetadata* RemoteLeagueMetadata::GetTierData(LeagueTierId id) const {
  if (tiers_.empty()) return nullptr;
  const auto found = std::ranges::find(tiers_, id, &LeagueTierMetadata::Tier);
  return found != tiers_.end() ? &*found : &tiers_.front();
}

ActiveLeagueData::Builder ActiveLeagueData::FromTier(LeagueTierId tier) {
  ActiveLeagueData league;
  league.Tier = tier;
  return Builder(std::move(league));
}

void ActiveLeagueData::Members(JsonMembers& m) {
  // This Members hides the base's, so the base fields are handled only through this call.
  BaseLiveOpsEventData::Members(m);
  JSON_FIELDS(m, Tier, Bots, PromotionZone, DemotionZone, NextTier, PrevTier, Color, Rewards, ColorProbabilities);
  // The limit is checked after the fields are read, when the bots can be counted: 1000 pass and
  // 1001 fail. Writing is not checked.
  if (m.Reading() && std::ssize(Bots) > MaxBots)
    m.Fail(fmt::format("{} bots are more than a league has ({})", Bots.size(), MaxBots));
}

void LeagueCompletionData::Members(JsonMembers& m) {
  JSON_FIELDS(m, Position, Score, CompletedLeagueId, NextLeagueId, TransitionType, Reward);
}

}  // namespace Kestrel::LeaderboardsModule
