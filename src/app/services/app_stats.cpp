/*
 * Counts the classic and journey games that the player loses, and joins those counts with figures
 * from other services to describe the player's history. Start subscribes to finished games; each
 * counted loss loads the record, raises one counter and saves it. The storage holds the record in
 * memory after the first load or save, and later reads are answered from there.
 */
#include "app/services/app_stats.h"

#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "meta/journey/core/journey_services.h"
#include "shared/services/logger.h"
#include "shared/services/saved_values.h"
#include "shared/shell/date_time_provider.h"

namespace Kestrel {

void AppStatsDataState::Members(JsonMembers& m) {
  m("total_classic_games_lost_count", TotalClassicGamesLostCount);
  m("total_journey_games_lost_count", TotalJourneyGamesLostCount);
}

void AppStatsDataStorage::Save(const AppStatsDataState& state) {
  held_ = state;
  file_.SaveData(ToJsonText(state));
}

AppStatsDataState AppStatsDataStorage::Load() {
  if (held_) return *held_;
  const std::string text = file_.LoadData();
  // Filled before parsing, so blank or damaged text leaves a zeroed record in memory and the file
  // is not read again.
  held_.emplace();
  if (IsBlank(text)) return *held_;
  try {
    // The JSON text "null" parses to an empty optional and also gives zeros, without counting as
    // an error.
    held_ = ParseJson<std::optional<AppStatsDataState>>(text).value_or(AppStatsDataState());
  } catch (const JsonError&) {
    ZentrioLogger::LogError("Failed to load app stats data", LogContext::GameStats);
    file_.SetAside();
  }
  return *held_;
}

AppStats::AppStats(Container& container)
    : saveService_(container.Resolve<ISaveService>()),
      clock_(container.Resolve<IDateTimeProvider>()),
      storage_(container.Resolve<IAppStatsDataStorage>()),
      journey_(container.Resolve<IJourneyDataProvider>()) {}

void AppStats::Start() { GameEvents::Get().GameFinished.Subscribe(*this, &AppStats::GameFinished); }

int AppStats::TotalSessionCount() const { return GameStats::Get().PlayerTotalPlaySessions; }
int AppStats::JourneyLevelReached() const { return journey_->GetGeneralSagaLevel(); }
GameModes AppStats::LastPlayedGameMode() const { return GameStates::Get().PreviousGameMode(); }

// The journey level stands in for games won, which the record does not count: 3 classic losses, 2
// journey losses and level 5 give 10.
int AppStats::GetTotalGamesPlayed() const {
  const AppStatsDataState state = storage_->Load();
  return state.TotalClassicGamesLostCount + state.TotalJourneyGamesLostCount + JourneyLevelReached();
}

// Compares calendar dates, not elapsed hours: from 23:50 to 00:10 is already one day. A missing or
// unreadable install date gives 0, and so does a clock set back to before it.
int AppStats::GetDaysFromGameFirstOpen() const {
  const auto installed = DateTime::Parse(saveService_->GetString("CRV_Application_InstallDate"));
  return installed ? std::max(0, (clock_->Now().ToUtc().Date() - installed->Date()).Days()) : 0;
}

void AppStats::GameFinished(GameModes mode, Corvane::GameEndReason reason) {
  if (reason != Corvane::GameEndReason::Lose || (mode != GameModes::Classic && mode != GameModes::Journey)) return;
  AppStatsDataState state = storage_->Load();
  // The test above lets only Classic and Journey through, so whatever is not Classic here is
  // Journey. A further mode needs both lines changed.
  ++(mode == GameModes::Classic ? state.TotalClassicGamesLostCount : state.TotalJourneyGamesLostCount);
  storage_->Save(state);
}

}  // namespace Kestrel
