// Turns a leaderboard activity of a live-operations event into a remote league: its settings, its one bot set as
// groups of bots along a score curve, and its rewards by place. A server's bot count is trusted only within
// 0..MaxBots; outside it the event makes no league.
#pragma once

#include "meta/leagues/core/league_data.h"

namespace Kestrel::LeaderboardsModule {

using Corvane::LiveOps::LeaderboardBotModel;
using Corvane::LiveOps::LeaderboardModel;

// The leaderboard's "leaderboard_settings" payload.
struct LeaderboardSettingsPayloadModel {
  std::string Color;
  std::array<int, 5> Games{};
  std::array<float, 5> Values{};

  // A to E.
  std::vector<ColorProbability> ToColorProbabilities() const;
  void Members(JsonMembers& m);
};

// A bot set's "bots_settings" payload: up to five points of the score curve (a place, and a factor of the top score),
// and the ranges of the bots' habits.
struct BotsConfigModel {
  std::array<int, 5> Positions{};
  std::array<float, 5> MaxScores{};
  float CurvesMin = 0, CurvesMax = 0, PlaytimeMin = 0, PlaytimeMax = 0;

  void Members(JsonMembers& m);
};

struct BotGroups {
  std::vector<BotsMetadata> groups;
  std::optional<Bots::LeaguesBotParameters> parameters;
};

class LeagueTierConverter {
 public:
  static constexpr int MaxBots = 1000;

  // Throws std::invalid_argument for settings that do not read, a reward that is not valid, or a bot count out of
  // range.
  LeagueTierMetadata Convert(const LeaderboardModel& model) const;

  // The score factors by place; `topScore` is the deviated maximum.
  static std::vector<std::pair<int, int>> GenerateBotsCurve(const LeaderboardBotModel& set,
                                                            const std::optional<BotsConfigModel>& config, int topScore);
  static std::vector<BotsMetadata> BuildBotsCurve(const std::vector<std::pair<int, int>>& points);
  static BotGroups ConvertBotSets(const std::vector<LeaderboardBotModel>& sets);
  static Bots::LeaguesBotParameters ToParameters(const BotsConfigModel& config);
};

class RemoteLeagueConverter final : public BaseLiveOpsEventConverter<RemoteLeagueMetadata, LeaderboardModel> {
 public:
  explicit RemoteLeagueConverter(
      std::shared_ptr<const LeagueTierConverter> tiers = std::make_shared<LeagueTierConverter>())
      : tiers_(std::move(tiers)) {}

 protected:
  Corvane::LiveOps::ActivityType ActivityType() const override { return Corvane::LiveOps::ActivityType::Leaderboard; }
  RemoteLeagueMetadata Construct(BaseLiveOpsEventMetadata base, const LeaderboardModel& model) const override;
  const LeaderboardModel* SelectModel(const ActivityModel& activity) const override {
    return activity.Leaderboard ? &*activity.Leaderboard : nullptr;
  }

 private:
  std::shared_ptr<const LeagueTierConverter> tiers_;
};

}  // namespace Kestrel::LeaderboardsModule
