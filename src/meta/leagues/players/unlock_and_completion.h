// When leagues start to count for a player, and how a league is closed once its end screen has given the chest.
#pragma once

#include "gameplay/core/app_stats.h"
#include "meta/leagues/core/league_manager.h"

namespace Kestrel::LeaderboardsModule {

struct ILeaguesAnalytics;
struct ILeaguePlayerPositionProvider;
struct ILeaguesPlayerDataSaveManager;

struct IUnlockConditionEvaluator {
  virtual ~IUnlockConditionEvaluator() = default;
  virtual bool IsUnlocked(const BaseLiveOpsEventData& league) = 0;
  // The statistic that the league's condition names.
  virtual int GetProgress(const BaseLiveOpsEventData& league) = 0;
};

class UnlockConditionEvaluator final : public IUnlockConditionEvaluator {
 public:
  explicit UnlockConditionEvaluator(std::shared_ptr<IAppStats> stats) : stats_(std::move(stats)) {}
  // Delegates to the constructor above, so an evaluator built from the container and one handed
  // its statistics directly are set up alike.
  explicit UnlockConditionEvaluator(Container& container) : UnlockConditionEvaluator(container.Resolve<IAppStats>()) {}

  // Reaching the value is enough: with an UnlockValue of 20, progress of 19 is still locked and 20
  // is unlocked. The progress is asked for on each call and the answer is not kept here.
  bool IsUnlocked(const BaseLiveOpsEventData& league) override { return GetProgress(league) >= league.UnlockValue; }
  int GetProgress(const BaseLiveOpsEventData& league) override;

 private:
  std::shared_ptr<IAppStats> stats_;
};

// LeagueEndPresenter::Show calls this after it has dealt with the chest, and only for a league
// that is present and not yet completed, which is how the precondition below is met.
struct ILeagueCompletionFlow {
  virtual ~ILeagueCompletionFlow() = default;
  // Needs an active league.
  virtual void CompleteActiveLeague() = 0;
};

class LeagueCompletionFlow final : public ILeagueCompletionFlow {
 public:
  LeagueCompletionFlow(std::shared_ptr<ILeagueManager> manager, std::shared_ptr<ILeaguePlayerPositionProvider> places,
                       std::shared_ptr<ILeaguesPlayerDataSaveManager> player,
                       std::shared_ptr<ILeaguesAnalytics> analytics);
  explicit LeagueCompletionFlow(Container& container);

  void CompleteActiveLeague() override;
  // Public on the class but absent from the interface, so callers that hold an
  // ILeagueCompletionFlow cannot reach it.
  LeagueCompletionData PrepareCompletionData(const ActiveLeagueData& league);

 private:
  std::shared_ptr<ILeagueManager> manager_;
  std::shared_ptr<ILeaguePlayerPositionProvider> places_;
  std::shared_ptr<ILeaguesPlayerDataSaveManager> player_;
  std::shared_ptr<ILeaguesAnalytics> analytics_;
};

}  // namespace Kestrel::LeaderboardsModule
