// What the developer menu does to the leagues: it reads and moves the active league's end, the player's score and
// place, the unlock statistic and the first-time flags, and opens the league screens. Without a saved league each
// operation that needs one does nothing, or answers 0.
#pragma once

#include "gameplay/core/app_stats.h"
#include "gameplay/core/league_providers.h"
#include "meta/leagues/core/league_lifecycle.h"
#include "meta/leagues/core/league_loading.h"
#include "meta/leagues/core/league_manager.h"
#include "meta/leagues/players/active_league_data_provider.h"
#include "meta/leagues/players/participant_names.h"
#include "meta/leagues/players/player_data.h"
#include "meta/leagues/players/unlock_and_completion.h"
#include "meta/leagues/views/leaderboard.h"
#include "meta/leagues/views/nag_animations.h"
#include "meta/leagues/views/profile_creation.h"
#include "shared/shell/date_time_provider.h"

namespace Kestrel::LeaderboardsModule {

class LeaguesDebugHelper {
 public:
  explicit LeaguesDebugHelper(Container& container);

  std::optional<ActiveLeagueData> ActiveLeagueData() const { return activeLeagueDataProvider_->ActiveLeagueData(); }
  bool IsFeatureEnabled() const { return leaguesConfig_->IsEnabled(); }
  std::optional<EventModel> GetEventModel() const { return leaguesLiveopsLoader_->GetCachedData(); }

  // Rounded up.
  int GetMinutesUntilCompleted() const;
  // The start moves with the end, so the league keeps its length.
  void SetMinutesUntilCompleted(int minutes);
  // Ended twenty minutes ago.
  void CompleteActiveLeague();
  void CompleteActiveLeagueFirst();
  void CompleteActiveLeagueLast();

  int GetPlayerScore() const { return leaguesPlayerDataSaveManager_->Score(); }
  void SetPlayerScore(int value);
  int GetPlayerPosition() const;
  // One point above whoever holds that place now.
  void SetPlayerPosition(int position);

  int GetCurrentUnlockValue() const;
  // Without an active league it logs and does nothing.
  void SetUnlockValue(int value);
  // The unlock animation and the start pop-up come again.
  void ShowFtue();

  void SetGamePlayTileCount(int value);

  Task<> OpenLeaderboardViewAsync();
  Task<> OpenProfileCreationPopupViewAsync();
  void LogAppStats() const;
  Task<> GetRandomBotNameAsync();
  // A bad event is logged and makes no league, as at any other activation.
  Task<> DownloadEventsAsync();

 private:
  DateTime Now() const { return dateTimeProvider_->Now(); }

  std::shared_ptr<SavedLeagueData> savedLeagueData_;
  std::shared_ptr<IDateTimeProvider> dateTimeProvider_;
  std::shared_ptr<ILeaguesPlayerDataSaveManager> leaguesPlayerDataSaveManager_;
  std::shared_ptr<IActiveLeagueDataProvider> activeLeagueDataProvider_;
  std::shared_ptr<ISavedValue<LeaderboardNagData>> leaderboardNagData_;
  std::shared_ptr<IUnlockConditionEvaluator> unlockConditionEvaluator_;
  std::shared_ptr<ILeaderboardGameScoreCalculator> leaderboardGameScoreCalculator_;
  std::shared_ptr<ILeaderboardPresenter> leaderboardPresenter_;
  std::shared_ptr<ILeagueManager> leagueManager_;
  std::shared_ptr<IProfileCreationPopupPresenter> profileCreationPopupPresenter_;
  std::shared_ptr<IAppStats> appStats_;
  std::shared_ptr<ILeagueParticipantDataService> participantDataService_;
  std::shared_ptr<ILeaguesConfig> leaguesConfig_;
  std::shared_ptr<ILeaguesLiveopsLoader> leaguesLiveopsLoader_;
};

}  // namespace Kestrel::LeaderboardsModule
