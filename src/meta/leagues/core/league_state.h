// The league's state, read afresh on every question from the saved league, the configuration and the clock; nothing
// is cached. The rules marked "needs an active league" read the saved league directly: ask IsActive() first.
#pragma once

#include "prelude.h"

namespace Kestrel::LeaderboardsModule {

struct ILeagueStateProvider {
  virtual ~ILeagueStateProvider() = default;
  virtual bool IsEnabled() = 0;
  virtual bool IsActive() = 0;
  virtual bool IsStarted() = 0;   // Needs an active league.
  virtual bool IsUnlocked() = 0;  // Needs an active league.
  // Its end is at or before now. Needs an active league.
  virtual bool HasEnded() = 0;
  virtual bool IsCompleted() = 0;
  virtual bool ShouldShowEndGameScreen() = 0;
  virtual bool HasLeagueStartedAndEnded() = 0;
  virtual bool ShouldShowEventStartScreen() = 0;
  // The player held or gained places in this game.
  virtual bool ShouldShowGameEndAnimation() = 0;
  // Started and not completed, even when it has ended.
  virtual bool IsLeagueInProgress() = 0;
  virtual bool ShouldShowGameplayProgress() = 0;
  virtual bool ShouldReturnToLobbyFromGameEndFlow() = 0;
};

}  // namespace Kestrel::LeaderboardsModule
