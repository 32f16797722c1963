// What the profile pop-up's tests stand in for: a saved value in memory, the names list and the feature's settings.
#pragma once

#include "meta/leagues/core/league_loading.h"
#include "meta/leagues/players/participant_names.h"
#include "shared/services/saved_values.h"

namespace Kestrel::LeaderboardsModule::Fakes {

// Starts with no value, so a read finds nullopt until something is set.
template <class T>
struct HeldValue final : ISavedValue<T> {
  std::optional<T>& Value() override { return value; }
  bool SetValue(std::optional<T> newValue, bool) override {
    value = std::move(newValue);
    return true;
  }
  // Empties the value but blocks nothing: a later SetValue is still taken.
  void ClearAndBlock() override { value.reset(); }
  std::optional<T> value;
};

struct Names final : ILeagueParticipantDataService {
  // Leaves the given list as it was.
  Task<> GenerateBotNames(int, int, std::shared_ptr<std::vector<std::string>>) override { co_return; }
  // Answers with what name holds when the task runs, so a test can change it between calls;
  // nullopt means that no name was generated.
  Task<std::optional<std::string>> GeneratePlayerName(int) override { co_return name; }
  std::optional<std::string> name;
};

struct Config final : ILeaguesConfig {
  bool IsEnabled() const override { return true; }
  LeaguesNagFtueFlowType GetNagFtueFlowType() const override { return flow; }
  bool ShouldShowFtueProfileCreationPopupUntilFilled() const override { return untilFilled; }
  // The getters read these at each call, so a test can set them after construction.
  LeaguesNagFtueFlowType flow = LeaguesNagFtueFlowType::ProfileCreationPopup;
  bool untilFilled = false;
};

}  // namespace Kestrel::LeaderboardsModule::Fakes
