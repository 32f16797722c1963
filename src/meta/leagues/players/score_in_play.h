// The league in a game: cleared blocks of the league's colour count while the league is in progress, and a new bank
// may give one shape that colour, more likely as the player has played more. Counting a block reads no file: the
// league, the configuration and the unlock statistic are all held in memory.
#pragma once

#include "gameplay/core/league_providers.h"
#include "gameplay/scoring/random_provider.h"
#include "meta/leagues/core/league_lifecycle.h"
#include "meta/leagues/players/active_league_data_provider.h"
#include "meta/leagues/players/standings.h"
#include "meta/leagues/players/unlock_and_completion.h"
#include "shared/data/enums.h"

namespace Kestrel::LeaderboardsModule {

class LeaderboardGameScoreCalculator final : public ILeaderboardGameScoreCalculator {
 public:
  LeaderboardGameScoreCalculator(std::shared_ptr<ILeaguesConfig> config, std::shared_ptr<SavedLeagueData> saved,
                                 std::shared_ptr<IUnlockConditionEvaluator> unlock)
      : config_(std::move(config)), saved_(std::move(saved)), unlock_(std::move(unlock)) {}
  explicit LeaderboardGameScoreCalculator(Container& container);

  bool HasScoreToAnimate() const override { return scoreToAnimate_ > 0; }
  int ScoreToAnimate() const override { return scoreToAnimate_; }
  int ScoreCollectedInGameplay() const override { return scoreCollectedInGameplay_; }
  // Only while the league is unlocked, started and not completed, and only the league's colour, exactly.
  void TryAddScoreToAnimate(const std::string& color, int cell) override;
  void ResetScoreToAnimate() override { scoreToAnimate_ = 0; }
  void SetScoreCollectedInGameplay(int collectedTiles) override { scoreCollectedInGameplay_ = collectedTiles; }

 private:
  std::shared_ptr<ILeaguesConfig> config_;
  std::shared_ptr<SavedLeagueData> saved_;
  std::shared_ptr<IUnlockConditionEvaluator> unlock_;
  int scoreToAnimate_ = 0, scoreCollectedInGameplay_ = 0;
};

class GameColorProbabilityProvider final : public IGameColorProbabilityProvider {
 public:
  GameColorProbabilityProvider(std::shared_ptr<ILeagueStateProvider> state, std::shared_ptr<SavedLeagueData> saved,
                               std::shared_ptr<IAppStats> stats, std::shared_ptr<IRandomProvider> random)
      : state_(std::move(state)), saved_(std::move(saved)), stats_(std::move(stats)), random_(std::move(random)) {}
  explicit GameColorProbabilityProvider(Container& container);

  bool CanOverrideColours() override { return state_->IsLeagueInProgress(); }
  int GetColorOverride(int defaultColourOverride) override;

  // A step over the pairs in their order: 0 below the first game.
  static float GetProbability(int gameLevel, const ActiveLeagueData& leagueData);
  bool Roll(const ActiveLeagueData& activeLeague);
  static ShapeColor ConvertStringColorToShapeColor(std::string_view color);

 private:
  std::shared_ptr<ILeagueStateProvider> state_;
  std::shared_ptr<SavedLeagueData> saved_;
  std::shared_ptr<IAppStats> stats_;
  std::shared_ptr<IRandomProvider> random_;
};

class ActiveLeagueDataProvider final : public IActiveLeagueDataProvider {
 public:
  ActiveLeagueDataProvider(std::shared_ptr<ILeagueManager> manager,
                           std::shared_ptr<ILeagueParticipantProvider> participants,
                           std::shared_ptr<ILeaguePlayerPositionProvider> places)
      : manager_(std::move(manager)), participants_(std::move(participants)), places_(std::move(places)) {}
  explicit ActiveLeagueDataProvider(Container& container);

  int GetPlayersCount() override { return std::ssize(League().Bots) + 1; }
  int GetPreviousPlayerPosition() override { return places_->GetPlayerPreviousPosition(League()); }
  std::string ActiveLeagueColour() override { return League().Color; }
  void GetPlayerList(std::vector<ParticipantViewData>& output, int position, int countBefore, int countAfter) override {
    participants_->LoadParticipantData(League(), output, position, countBefore, countAfter);
  }
  ParticipantViewData GetPlayerEntry() override { return participants_->LoadPlayerData(League()); }
  std::optional<LeaderboardsModule::ActiveLeagueData> ActiveLeagueData() override {
    return manager_->LoadActiveLeague();
  }
  void GetAllPlayers(std::vector<ParticipantViewData>& output) override {
    participants_->LoadParticipantData(League(), output);
  }

 private:
  // Throws std::bad_optional_access without an active league.
  LeaderboardsModule::ActiveLeagueData League() { return manager_->LoadActiveLeague().value(); }

  std::shared_ptr<ILeagueManager> manager_;
  std::shared_ptr<ILeagueParticipantProvider> participants_;
  std::shared_ptr<ILeaguePlayerPositionProvider> places_;
};

}  // namespace Kestrel::LeaderboardsModule
