// The bots of a league: made once from the tier's bot groups with the league's seed and saved with the league, then
// scored at any moment along a curve over the league's days. Each bot plays only in its daily window of hours, counted
// from the league's start, and reaches its target score exactly at the league's end.
#pragma once

#include "meta/leagues/core/league_data.h"
#include "meta/leagues/players/participant_names.h"

namespace Kestrel::LeaderboardsModule {

struct ILeagueAvatarProvider;

namespace Bots {

struct ILeaguesBotsDataFactory {
  virtual ~ILeaguesBotsDataFactory() = default;
  // One bot per bot of the groups, in group order. Throws std::invalid_argument without parameters.
  virtual Task<std::vector<LeagueBotIdentityParameters>> Create(std::vector<BotsMetadata> groups, int seed,
                                                                std::optional<LeaguesBotParameters> parameters) = 0;
};

class LeaguesBotsDataFactory final : public ILeaguesBotsDataFactory {
 public:
  static constexpr double PlayTimeStartHourLimit = 24, Epsilon = 1e-9;

  LeaguesBotsDataFactory(std::shared_ptr<ILeagueParticipantDataService> names,
                         std::shared_ptr<ILeagueAvatarProvider> avatars)
      : names_(std::move(names)), avatars_(std::move(avatars)) {}
  explicit LeaguesBotsDataFactory(Container& container);

  Task<std::vector<LeagueBotIdentityParameters>> Create(std::vector<BotsMetadata> groups, int seed,
                                                        std::optional<LeaguesBotParameters> parameters) override;

  // Bot `index` of the group: the first gets the maximum, the others step down towards the minimum.
  static int InterpolateBotScore(Random& random, const BotsMetadata& group, int index);

 private:
  std::shared_ptr<ILeagueParticipantDataService> names_;
  std::shared_ptr<ILeagueAvatarProvider> avatars_;
};

struct ILeaguesBotsDataProvider {
  virtual ~ILeaguesBotsDataProvider() = default;
  // The bots at this moment, highest score first unless a comparer is given; equal scores keep the league's order.
  virtual void FillWithDataSortedByScore(const ActiveLeagueData& league, std::vector<LeagueParticipantData>& output,
                                         bool shouldClearBeforeFill,
                                         std::optional<LeagueParticipantDataComparer> overrideComparer = {}) = 0;
};

class LeaguesBotsDataProvider final : public ILeaguesBotsDataProvider {
 public:
  explicit LeaguesBotsDataProvider(std::shared_ptr<IDateTimeProvider> clock) : clock_(std::move(clock)) {}
  explicit LeaguesBotsDataProvider(Container& container);

  void FillWithDataSortedByScore(const ActiveLeagueData& league, std::vector<LeagueParticipantData>& output,
                                 bool shouldClearBeforeFill,
                                 std::optional<LeagueParticipantDataComparer> overrideComparer = {}) override;
  // Reads the clock once for all the bots.
  void FillWithData(const ActiveLeagueData& league, std::vector<LeagueParticipantData>& output,
                    bool shouldClearBeforeFill) const;
  // One bot's score now: 0 until the league's start, its target from the league's end on.
  // The standings read the clock once for all the bots, so nothing in this game asks it.
  int GetScoreForBot(const LeagueBotIdentityParameters& bot, DateTime leagueStart, DateTime leagueEnd) const;

 private:
  std::shared_ptr<IDateTimeProvider> clock_;
};

}  // namespace Bots
}  // namespace Kestrel::LeaderboardsModule
