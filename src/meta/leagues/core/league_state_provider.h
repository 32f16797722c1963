// The league's state rules over the saved league, the feature's configuration and the clock.
#pragma once

#include "gameplay/core/league_providers.h"
#include "meta/leagues/core/league_lifecycle.h"

namespace Kestrel::LeaderboardsModule {

// Declarations are enough here, as both types are only held through shared_ptr; the source that
// calls them includes their headers.
struct IUnlockConditionEvaluator;
struct ILeaguePlayerPositionProvider;

// The combined rules rely on short-circuit order: IsActive() stands before whatever reaches
// League(), which throws when nothing is saved. Moving it later would turn a plain false into an
// exception.
class LeagueStateProvider final : public ILeagueStateProvider {
 public:
  LeagueStateProvider(std::shared_ptr<ILeaguesConfig> config, std::shared_ptr<SavedLeagueData> saved,
                      std::shared_ptr<IUnlockConditionEvaluator> unlock, std::shared_ptr<IDateTimeProvider> clock,
                      std::shared_ptr<ILeaguePlayerPositionProvider> places,
                      std::shared_ptr<ILeaderboardGameScoreCalculator> score);
  explicit LeagueStateProvider(Container& container);

  bool IsEnabled() override { return config_->IsEnabled(); }
  // Means only that a league is saved: it stays true after the league has ended and after it is
  // completed.
  bool IsActive() override { return saved_->Exists(); }
  bool IsStarted() override { return League().IsStarted; }
  bool IsUnlocked() override;
  bool HasEnded() override;
  // With the feature off this is false even for a league marked completed, so a false answer alone
  // does not mean the league is still open.
  bool IsCompleted() override { return IsEnabled() && IsActive() && League().IsCompleted; }
  bool ShouldShowEndGameScreen() override { return HasLeagueStartedAndEnded(); }
  // True from the end of a started league until its completion is saved.
  bool HasLeagueStartedAndEnded() override {
    return IsEnabled() && IsActive() && IsUnlocked() && IsStarted() && HasEnded() && !IsCompleted();
  }
  // Differs from the rule above in needing a league that is not started and whose end is still
  // ahead, so the two are never true together.
  bool ShouldShowEventStartScreen() override {
    return IsEnabled() && IsActive() && IsUnlocked() && !IsStarted() && !HasEnded();
  }
  bool ShouldShowGameEndAnimation() override;
  // Leaves the end out on purpose of the rule: a started league past its end but not completed is
  // true both here and in HasLeagueStartedAndEnded().
  bool IsLeagueInProgress() override {
    return IsEnabled() && IsActive() && IsUnlocked() && IsStarted() && !IsCompleted();
  }
  // The score is asked only for a league in progress; a game that collected 0 points shows no
  // progress.
  bool ShouldShowGameplayProgress() override { return IsLeagueInProgress() && score_->ScoreCollectedInGameplay() > 0; }
  // Either screen is reason enough to return: the result of an ended league or the start of a new
  // one.
  bool ShouldReturnToLobbyFromGameEndFlow() override {
    return HasLeagueStartedAndEnded() || ShouldShowEventStartScreen();
  }

 private:
  // Throws std::logic_error without an active league.
  const ActiveLeagueData& League() const;

  std::shared_ptr<ILeaguesConfig> config_;
  // The same record that LeagueManager writes, which is why no copy of the league is kept here.
  std::shared_ptr<SavedLeagueData> saved_;
  std::shared_ptr<IUnlockConditionEvaluator> unlock_;
  std::shared_ptr<IDateTimeProvider> clock_;
  std::shared_ptr<ILeaguePlayerPositionProvider> places_;
  std::shared_ptr<ILeaderboardGameScoreCalculator> score_;
};

// The lobby shows the league's side button while a league is active and not completed, once it is unlocked or while
// its condition is one the player can watch grow.
class VisibleLiveOpsEventTypesProvider final : public IVisibleLiveOpsEventTypesProvider {
 public:
  // The conditions under which a league is listed while still locked; adding one here is enough to
  // show its leagues early.
  static constexpr std::array visibleUnlockConditions = {UnlockConditionEnum::JourneyLevelReached,
                                                         UnlockConditionEnum::NumberOfGamesPlayed};

  VisibleLiveOpsEventTypesProvider(std::shared_ptr<ILeagueStateProvider> state, std::shared_ptr<SavedLeagueData> saved,
                                   std::shared_ptr<IUnlockConditionEvaluator> unlock)
      : state_(std::move(state)), saved_(std::move(saved)), unlock_(std::move(unlock)) {}
  explicit VisibleLiveOpsEventTypesProvider(Container& container);

  // Lists nothing when the feature is off, no league is saved or the league is completed.
  void FillWithEvents(std::vector<LiveOpsEventType>& output) override;

 private:
  std::shared_ptr<ILeagueStateProvider> state_;
  std::shared_ptr<SavedLeagueData> saved_;
  std::shared_ptr<IUnlockConditionEvaluator> unlock_;
};

}  // namespace Kestrel::LeaderboardsModule
