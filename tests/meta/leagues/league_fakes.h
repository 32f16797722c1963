// Stand-ins for the league services that the league's views ask for, each as simple as its tests need.
#pragma once

#include "meta/leagues/core/league_manager.h"
#include "meta/leagues/core/league_state.h"
#include "shared/services/saved_values.h"

namespace Kestrel::LeaderboardsModule::Fakes {

// Counts its saves, and tells of each as a saved value does.
template <class T>
struct HeldValue final : ISavedValue<T> {
  std::optional<T>& Value() override { return value; }
  bool SetValue(std::optional<T> newValue, bool) override {
    value = std::move(newValue);
    ++saves;
    this->OnChangeObserved.Raise();
    return true;
  }
  void ClearAndBlock() override { value.reset(); }
  std::optional<T> value = T();
  int saves = 0;
};

// A green league, three days from its end, started while it is in progress.
struct FakeLeagueManager final : ILeagueManager {
  Task<std::optional<RemoteLeagueMetadata>> GetRemoteActiveMetadata() override { co_return std::nullopt; }
  std::optional<ActiveLeagueData> LoadActiveLeague() override { return league; }
  Task<ActiveLeagueData> PrepareNewLeague(RemoteLeagueMetadata) override { co_return ActiveLeagueData(); }
  bool IsNextEventAvailable() override { return false; }
  bool HasLeagueData() override { return true; }
  void SaveAsActive(ActiveLeagueData) override {}
  void StartCurrentLeague() override {}
  void EndCurrentLeague() override {}
  void CompleteCurrentLeague(std::optional<LeagueCompletionData>) override {}
  std::optional<LeagueCompletionData> TryLoadCompletionData() override { return std::nullopt; }
  std::optional<ActiveLeagueData> league =
      ActiveLeagueData::FromTier({0}).WithColor("Green").EndsAt(DateTime::UtcNow() + TimeSpan::FromDays(3)).Create();
};

struct FakeLeagueState final : ILeagueStateProvider {
  bool IsEnabled() override { return true; }
  bool IsActive() override { return true; }
  bool IsStarted() override { return inProgress; }
  bool IsUnlocked() override { return true; }
  bool HasEnded() override { return ended; }
  bool IsCompleted() override { return false; }
  bool ShouldShowEndGameScreen() override { return false; }
  bool HasLeagueStartedAndEnded() override { return ended; }
  bool ShouldShowEventStartScreen() override { return false; }
  bool ShouldShowGameEndAnimation() override { return false; }
  bool IsLeagueInProgress() override { return inProgress; }
  bool ShouldShowGameplayProgress() override { return false; }
  bool ShouldReturnToLobbyFromGameEndFlow() override { return false; }
  bool inProgress = true, ended = false;
};

}  // namespace Kestrel::LeaderboardsModule::Fakes
