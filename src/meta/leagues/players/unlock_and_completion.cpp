/*
 * Reads the statistic behind a league's unlock condition, and closes a finished league.
 * CompleteActiveLeague takes the active league, logs its end, has PrepareCompletionData work out
 * place, score, next tier and chest, and hands the result to the manager. PrepareCompletionData
 * itself stores nothing.
 */
#include "meta/leagues/players/unlock_and_completion.h"

#include "meta/leagues/players/league_analytics.h"
#include "meta/leagues/players/standings.h"

namespace Kestrel::LeaderboardsModule {

// Answers the bare statistic; it is not compared with the league's requirement here.
int UnlockConditionEvaluator::GetProgress(const BaseLiveOpsEventData& league) {
  switch (league.UnlockCondition) {
    case UnlockConditionEnum::NumberOfGamesPlayed: return stats_->GetTotalGamesPlayed();
    case UnlockConditionEnum::CohortDay: return stats_->GetDaysFromGameFirstOpen();
    case UnlockConditionEnum::SessionNumber: return stats_->TotalSessionCount();
    case UnlockConditionEnum::JourneyLevelReached: return stats_->JourneyLevelReached();
  }
  // Reached only by a value that none of the cases handles; a new condition needs its own case
  // above.
  throw std::out_of_range(fmt::format("Unknown unlock condition {}", static_cast<int>(league.UnlockCondition)));
}

LeagueCompletionFlow::LeagueCompletionFlow(std::shared_ptr<ILeagueManager> manager,
                                           std::shared_ptr<ILeaguePlayerPositionProvider> places,
                                           std::shared_ptr<ILeaguesPlayerDataSaveManager> player,
                                           std::shared_ptr<ILeaguesAnalytics> analytics)
    : manager_(std::move(manager)),
      places_(std::move(places)),
      player_(std::move(player)),
      analytics_(std::move(analytics)) {}

LeagueCompletionFlow::LeagueCompletionFlow(Container& container)
    : LeagueCompletionFlow(container.Resolve<ILeagueManager>(), container.Resolve<ILeaguePlayerPositionProvider>(),
                           container.Resolve<ILeaguesPlayerDataSaveManager>(), container.Resolve<ILeaguesAnalytics>()) {
}

LeagueCompletionData LeagueCompletionFlow::PrepareCompletionData(const ActiveLeagueData& league) {
  LeagueCompletionData data{.Position = places_->GetPlayerPosition(league),
                            .Score = player_->Score(),
                            .CompletedLeagueId = league.Tier,
                            .NextLeagueId = league.Tier};
  // Promotion is tested first, as in GetTransitionType, so both agree when the zones overlap. With
  // zones 3 and 8, place 2 moves to NextTier, place 9 to PrevTier, and place 5 keeps the league's
  // own tier set above.
  if (ActiveLeagueDataExtensions::IsPromotionPosition(league, data.Position)) {
    data.TransitionType = LeagueTransitionType::Up;
    data.NextLeagueId = league.NextTier;
  } else if (ActiveLeagueDataExtensions::IsDemotionPosition(league, data.Position)) {
    data.TransitionType = LeagueTransitionType::Down;
    data.NextLeagueId = league.PrevTier;
  }
  data.Reward = ActiveLeagueDataExtensions::GetReward(league, data.Position);
  return data;
}

void LeagueCompletionFlow::CompleteActiveLeague() {
  // Throws std::bad_optional_access when no league is active, before anything is logged or
  // completed.
  const ActiveLeagueData league = manager_->LoadActiveLeague().value();
  analytics_->LogEventEnd(league, player_->Score());
  // The result is worked out before the manager is called, so place and score are read while the
  // league is still open.
  manager_->CompleteCurrentLeague(PrepareCompletionData(league));
}

}  // namespace Kestrel::LeaderboardsModule
