// The one league the player has at a time: built from the live-operations event, saved, started and completed, with
// an event for each step. The saved league stays after completion, with the result beside it, until the next one.
#pragma once

#include "meta/leagues/core/league_data.h"

namespace Kestrel::LeaderboardsModule {

struct ILeagueManager {
  virtual ~ILeagueManager() = default;

  Event<> LeagueStarted, LeagueEnded, LeagueCompleted;

  // The league event that runs now, or none.
  virtual Task<std::optional<RemoteLeagueMetadata>> GetRemoteActiveMetadata() = 0;
  virtual std::optional<ActiveLeagueData> LoadActiveLeague() = 0;
  // Built with its bots; not saved.
  virtual Task<ActiveLeagueData> PrepareNewLeague(RemoteLeagueMetadata metadata) = 0;
  // From the events kept, without waiting.
  virtual bool IsNextEventAvailable() = 0;
  virtual bool HasLeagueData() = 0;
  virtual void SaveAsActive(ActiveLeagueData league) = 0;
  virtual void StartCurrentLeague() = 0;
  // Only announces the end; nothing changes.
  virtual void EndCurrentLeague() = 0;
  // Keeps the result, marks the league completed, clears the player's league score.
  virtual void CompleteCurrentLeague(std::optional<LeagueCompletionData> completionData) = 0;
  virtual std::optional<LeagueCompletionData> TryLoadCompletionData() = 0;
};

}  // namespace Kestrel::LeaderboardsModule
