// The league's state rules over the saved league, the feature's configuration and the clock.
#pragma once

#include "gameplay/session/league_providers.h"
#include "meta/leagues/core/league_lifecycle.h"

namespace Kestrel::LeaderboardsModule {

struct IUnlockConditionEvaluator;
struct ILeaguePlayerPositionProvider;

class LeagueStateProvider final : public ILeagueStateProvider {
 public:
  LeagueStateProvider(std::shared_ptr<ILeaguesConfig> config, std::shared_ptr<SavedLeagueData> saved,
                      std::shared_ptr<IUnlockConditionEvaluator> unlock, std::shared_ptr<IDateTimeProvider> clock,
                      std::shared_ptr<ILeaguePlayerPositionProvider> places,
                      std::shared_ptr<ILeaderboardGameScoreCalculator> score);
  explicit LeagueStateProvider(Container& container);

  bool IsEnabled() override { return config_->IsEnabled(); }
  bool IsActive() override { return saved_->Exists(); }
  bool IsStarted() override { return League().IsStarted; }
  bool IsUnlocked() override;
  bool HasEnded() override;
  bool IsCompleted() override { return IsEnabled() && IsActive() && League().IsCompleted; }
  bool ShouldShowEndGameScreen() override { return HasLeagueStartedAndEnded(); }
  bool HasLeagueStartedAndEnded() override {
    return IsEnabled() && IsActive() && IsUnlocked() && IsStarted() && HasEnded() && !IsCompleted();
  }
  bool ShouldShowEventStartScreen() override {
    return IsEnabled() && IsActive() && IsUnlocked() && !IsStarted() && !HasEnded();
  }
  bool ShouldShowGameEndAnimation() override;
  bool IsLeagueInProgress() override {
    return IsEnabled() && IsActive() && IsUnlocked() && IsStarted() && !IsCompleted();
  }
  bool ShouldShowGameplayProgress() override { return IsLeagueInProgress() && score_->ScoreCollectedInGameplay() > 0; }
  bool ShouldReturnToLobbyFromGameEndFlow() override {
    return HasLeagueStartedAndEnded() || ShouldShowEventStartScreen();
  }

 private:
  // Throws std::logic_error without an active league.
  const ActiveLeagueData& League() const;

  std::shared_ptr<ILeaguesConfig> config_;
  std::shared_ptr<SavedLeagueData> saved_;
  std::shared_ptr<IUnlockConditionEvaluator> unlock_;
  std::shared_ptr<IDateTimeProvider> clock_;
  std::shared_ptr<ILeaguePlayerPositionProvider> places_;
  std::shared_ptr<ILeaderboardGameScoreCalculator> score_;
};

}  // namespace Kestrel::LeaderboardsModule
