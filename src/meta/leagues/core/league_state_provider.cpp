/*
 * Answers the state questions that need the saved league's details, and decides whether the lobby
 * lists the league event. Each answer is worked out anew from the shared SavedLeagueData, so a
 * save shows in the next question. Callers establish that a league exists before asking about its
 * contents.
 */
#include "meta/leagues/core/league_state_provider.h"

#include "meta/leagues/players/standings.h"
#include "meta/leagues/players/unlock_and_completion.h"

namespace Kestrel::LeaderboardsModule {

LeagueStateProvider::LeagueStateProvider(std::shared_ptr<ILeaguesConfig> config, std::shared_ptr<SavedLeagueData> saved,
                                         std::shared_ptr<IUnlockConditionEvaluator> unlock,
                                         std::shared_ptr<IDateTimeProvider> clock,
                                         std::shared_ptr<ILeaguePlayerPositionProvider> places,
                                         std::shared_ptr<ILeaderboardGameScoreCalculator> score)
    : config_(std::move(config)),
      saved_(std::move(saved)),
      unlock_(std::move(unlock)),
      clock_(std::move(clock)),
      places_(std::move(places)),
      score_(std::move(score)) {}

LeagueStateProvider::LeagueStateProvider(Container& container)
    : LeagueStateProvider(container.Resolve<ILeaguesConfig>(), container.Resolve<SavedLeagueData>(),
                          container.Resolve<IUnlockConditionEvaluator>(), container.Resolve<IDateTimeProvider>(),
                          container.Resolve<ILeaguePlayerPositionProvider>(),
                          container.Resolve<ILeaderboardGameScoreCalculator>()) {}

// The reference points into the saved record and is valid only until the next write, so it is used
// at once and not stored.
const ActiveLeagueData& LeagueStateProvider::League() const {
  if (const ActiveLeagueData* league = saved_->Peek()) return *league;
  throw std::logic_error("No league is active");
}

bool LeagueStateProvider::IsUnlocked() { return unlock_->IsUnlocked(League()); }

bool LeagueStateProvider::HasEnded() { return ActiveLeagueDataExtensions::HasLeagueEnded(League(), clock_->Now()); }

bool LeagueStateProvider::ShouldShowGameEndAnimation() {
  // The progress check also ensures a league exists before League() is called. Place 1 is the
  // best: going from 5 to 3, or staying at 3, gives true; falling from 3 to 4 gives false.
  return ShouldShowGameplayProgress() &&
         places_->GetPlayerPreviousPosition(League()) >= places_->GetPlayerPosition(League());
}

VisibleLiveOpsEventTypesProvider::VisibleLiveOpsEventTypesProvider(Container& container)
    : VisibleLiveOpsEventTypesProvider(container.Resolve<ILeagueStateProvider>(), container.Resolve<SavedLeagueData>(),
                                       container.Resolve<IUnlockConditionEvaluator>()) {}

// Only appends, at most one entry; what output already holds stays.
void VisibleLiveOpsEventTypesProvider::FillWithEvents(std::vector<LiveOpsEventType>& output) {
  if (!state_->IsEnabled() || !state_->IsActive() || state_->IsCompleted()) return;
  // Not null as long as state_ reads the same SavedLeagueData, since IsActive() was true above.
  const ActiveLeagueData& league = *saved_->Peek();
  // A locked league waiting on NumberOfGamesPlayed is listed; one locked by a condition outside
  // the array is not.
  if (unlock_->IsUnlocked(league) ||
      std::ranges::find(visibleUnlockConditions, league.UnlockCondition) != visibleUnlockConditions.end())
    output.push_back(LiveOpsEventType::LeaderBoards);
}

}  // namespace Kestrel::LeaderboardsModule
