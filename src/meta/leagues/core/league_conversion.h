// Turns a leaderboard activity of a live-operations event into a remote league: its settings, its one bot set as
// groups of bots along a score curve, and its rewards by place. A server's bot count is trusted only within
// 0..ActiveLeagueData::MaxBots; outside it the event makes no league.
#pragma once

#include "meta/leagues/core/league_data.h"

namespace Kestrel::LeaderboardsModule {

using Corvane::LiveOps::LeaderboardBotModel;
using Corvane::LiveOps::LeaderboardModel;

// The leaderboard's "leaderboard_settings" payload: the league's colour, and five chances (A to E) that a game of that
// number deals shapes of it.
struct LeaderboardSettingsPayloadModel {
  std::string Color;
  int ColorProbabilityGameA = 0, ColorProbabilityGameB = 0, ColorProbabilityGameC = 0, ColorProbabilityGameD = 0,
      ColorProbabilityGameE = 0;
  float ColorProbabilityValueA = 0, ColorProbabilityValueB = 0, ColorProbabilityValueC = 0, ColorProbabilityValueD = 0,
        ColorProbabilityValueE = 0;

  void Members(JsonMembers& m);
};

namespace LeaderboardSettingsPayloadModelExtensions {
// A to E.
std::vector<ColorProbability> ToColorProbabilities(const LeaderboardSettingsPayloadModel& settings);
}  // namespace LeaderboardSettingsPayloadModelExtensions

// A bot set's "bots_settings" payload: up to five points of the score curve (A to E: a place, and a factor of the top
// score), and the ranges of the bots' habits.
struct BotsConfigModel {
  int BotPositionA = 0, BotPositionB = 0, BotPositionC = 0, BotPositionD = 0, BotPositionE = 0;
  float BotPositionMaxScoreA = 0, BotPositionMaxScoreB = 0, BotPositionMaxScoreC = 0, BotPositionMaxScoreD = 0,
        BotPositionMaxScoreE = 0;
  float BotsProgressionCurvesMin = 0, BotsProgressionCurvesMax = 0;
  float BotsDailyPlaytimeMin = 0, BotsDailyPlaytimeMax = 0;  // Hours.

  void Members(JsonMembers& m);
};

struct BotGroups {
  std::vector<BotsMetadata> groups;
  std::optional<Bots::LeaguesBotParameters> parameters;
};

class LeagueTierConverter {
 public:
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
