// The standings of a league: every participant in order with their place, the mark of each place (up, down, same) and
// its chest. Nothing is stored: each request rebuilds them from the saved bots, the player's record and the clock.
// A player with no points stands among the bots with none, not always below them.
#pragma once

#include "meta/leagues/core/league_avatars.h"
#include "meta/leagues/core/league_bots.h"
#include "meta/leagues/players/player_data.h"

namespace Kestrel::LeaderboardsModule {

// Place and date tests on a league; places count from 1.
struct ActiveLeagueDataExtensions {
  static bool IsPromotionPosition(const ActiveLeagueData& league, int place);
  static bool IsDemotionPosition(const ActiveLeagueData& league, int place);
  // Up wins when a place is in both zones.
  static LeagueTransitionType GetTransitionType(const ActiveLeagueData& league, int place);
  // The chest of that place, if its reward is one.
  static std::optional<Corvane::Reward> GetReward(const ActiveLeagueData& league, int place);
  // A start or end equal to `now` has been reached. The state rules use only the end's test.
  static bool HasLeagueStarted(const ActiveLeagueData& league, DateTime now);
  static bool HasLeagueEnded(const ActiveLeagueData& league, DateTime now);
};

struct ILeagueParticipantProvider {
  virtual ~ILeagueParticipantProvider() = default;
  virtual void LoadParticipantData(const ActiveLeagueData& league, std::vector<ParticipantViewData>& output) = 0;
  // The rows from countBefore above the place to countAfter below it, fewer at the ends.
  virtual void LoadParticipantData(const ActiveLeagueData& league, std::vector<ParticipantViewData>& output,
                                   int position, int countBefore, int countAfter) = 0;
  virtual ParticipantViewData LoadPlayerData(const ActiveLeagueData& league) = 0;
};

struct ILeaguePlayerPositionProvider {
  virtual ~ILeaguePlayerPositionProvider() = default;
  // Where the previous score would stand among the bots' current scores.
  virtual int GetPlayerPreviousPosition(const ActiveLeagueData& league) = 0;
  virtual int GetPlayerPosition(const ActiveLeagueData& league) = 0;
};

class LeagueParticipantProvider final : public ILeagueParticipantProvider {
 public:
  LeagueParticipantProvider(std::shared_ptr<Bots::ILeaguesBotsDataProvider> bots,
                            std::shared_ptr<ILeagueAvatarProvider> avatars,
                            std::shared_ptr<ILeaguesPlayerDataSaveManager> player)
      : bots_(std::move(bots)), avatars_(std::move(avatars)), player_(std::move(player)) {}
  explicit LeagueParticipantProvider(Container& container);

  void LoadParticipantData(const ActiveLeagueData& league, std::vector<ParticipantViewData>& output) override;
  void LoadParticipantData(const ActiveLeagueData& league, std::vector<ParticipantViewData>& output, int position,
                           int countBefore, int countAfter) override;
  ParticipantViewData LoadPlayerData(const ActiveLeagueData& league) override;

 private:
  std::shared_ptr<Bots::ILeaguesBotsDataProvider> bots_;
  std::shared_ptr<ILeagueAvatarProvider> avatars_;
  std::shared_ptr<ILeaguesPlayerDataSaveManager> player_;
  // Reused between requests.
  std::vector<LeagueParticipantData> botRows_;
  std::vector<ParticipantViewData> window_;
};

class LeaguePlayerPositionProvider final : public ILeaguePlayerPositionProvider {
 public:
  LeaguePlayerPositionProvider(std::shared_ptr<ILeaguesPlayerDataSaveManager> player,
                               std::shared_ptr<Bots::ILeaguesBotsDataProvider> bots)
      : player_(std::move(player)), bots_(std::move(bots)) {}
  explicit LeaguePlayerPositionProvider(Container& container);

  int GetPlayerPreviousPosition(const ActiveLeagueData& league) override {
    return GetPlayerLeaguePosition(league, player_->PreviousScore());
  }
  int GetPlayerPosition(const ActiveLeagueData& league) override {
    return GetPlayerLeaguePosition(league, player_->Score());
  }

 private:
  int GetPlayerLeaguePosition(const ActiveLeagueData& league, int score);

  std::shared_ptr<ILeaguesPlayerDataSaveManager> player_;
  std::shared_ptr<Bots::ILeaguesBotsDataProvider> bots_;
  std::vector<LeagueParticipantData> botRows_;
};

}  // namespace Kestrel::LeaderboardsModule
