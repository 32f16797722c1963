// The three analytics events of a league's life (its start, each game that adds points, its end), each with the
// standings at that moment: the three best scores, the player's score and place.
#pragma once

#include "meta/leagues/core/league_bots.h"
#include "shared/data/enums.h"
#include "shared/services/analytics_services.h"

namespace Kestrel::LeaderboardsModule {

class SavedLeagueData;

struct ILeaguesAnalytics {
  virtual ~ILeaguesAnalytics() = default;
  virtual void LogEventStart(int eventId, std::string configRef) = 0;
  virtual void LogEventEnd(const ActiveLeagueData& leagueData, int playerScore) = 0;
  // `playerScore` is the league score after the points were added.
  virtual void LogUserProgress(GameModes gameMode, int playerScore, int numberOfReceivedPoints) = 0;
};

class LeaguesAnalytics final : public ILeaguesAnalytics {
 public:
  LeaguesAnalytics(std::shared_ptr<Bots::ILeaguesBotsDataProvider> bots, std::shared_ptr<SavedLeagueData> saved,
                   std::shared_ptr<IQuendrixAnalytics> analytics)
      : bots_(std::move(bots)), saved_(std::move(saved)), analytics_(std::move(analytics)) {}
  explicit LeaguesAnalytics(Container& container);

  void LogEventStart(int eventId, std::string configRef) override;
  void LogEventEnd(const ActiveLeagueData& leagueData, int playerScore) override;
  void LogUserProgress(GameModes gameMode, int playerScore, int numberOfReceivedPoints) override;

  // From the rows a screen shows.
  static JsonObject CreateBaseLeaderboardsPayload(const ActiveLeagueData& leagueData,
                                                  const std::vector<ParticipantViewData>& participants);

 private:
  // Here a player at 0 stands below every bot above 0, not among the bots at 0.
  JsonObject BotsPayload(const ActiveLeagueData& leagueData, int playerScore);

  std::shared_ptr<Bots::ILeaguesBotsDataProvider> bots_;
  std::shared_ptr<SavedLeagueData> saved_;
  std::shared_ptr<IQuendrixAnalytics> analytics_;
  std::vector<LeagueParticipantData> botRows_;
};

}  // namespace Kestrel::LeaderboardsModule
