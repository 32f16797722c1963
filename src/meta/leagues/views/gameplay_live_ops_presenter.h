// The league's side of a game: after each scored placement it flies the points not shown yet to the counter, and when
// the game ends it banks the game's points into the player's league score or drops them, by how the game ended. A
// won game banks, and so does a lost classic game; a lost level keeps its count for the next game to clear; an
// abandoned, discontinued or drawn game loses it.
#pragma once

#include "gameplay/core/league_providers.h"
#include "gameplay/session/league_revive.h"
#include "kit/analytics/game_end_reason.h"
#include "meta/leagues/core/league_manager.h"
#include "meta/leagues/core/league_state.h"
#include "meta/leagues/players/active_league_data_provider.h"
#include "meta/leagues/players/league_analytics.h"
#include "meta/leagues/players/player_data.h"
#include "meta/leagues/players/unlock_and_completion.h"
#include "meta/leagues/views/league_counter.h"
#include "shared/data/enums.h"
#include "shared/services/saved_values.h"

namespace Kestrel::LeaderboardsModule {

class GameplayLiveOpsPresenter final : public Object,
                                       public IGameplayLiveOpsPresenter,
                                       public IHideable,
                                       public IStartable,
                                       public IDisposable {
 public:
  explicit GameplayLiveOpsPresenter(Container& container);

  // The count of a restored game is the calculator's from the start.
  void Start() override;
  void Dispose() override;

  void SetWidgetView(IGameplayLiveOpsWidgetView& view) override;
  void TryAddScore(std::optional<Vec2> position) override;
  void Hide() override {
    if (widgetView_) widgetView_->Hide();
  }

  void GameFinished(GameModes mode, Corvane::GameEndReason reason);

 private:
  void MirrorCollectedTiles();
  // Banks the game's points, when a league is in progress, and clears the game's count.
  void WinScoreCollectedInGameplay(GameModes mode);
  // The game's points are lost.
  static void LoseScoreCollectedInGameplay();
  void TakeCollectedTiles(GameModes mode);

  std::shared_ptr<IUnlockConditionEvaluator> unlockConditionEvaluator_;
  std::shared_ptr<ILeaderboardGameScoreCalculator> leaderboardGameScoreCalculator_;
  std::shared_ptr<ILeaguesPlayerDataSaveManager> leaguesPlayerDataSaveManager_;
  std::shared_ptr<ILeagueManager> leagueManager_;
  std::shared_ptr<ILeagueStateProvider> leagueStateProvider_;
  std::shared_ptr<ILeaguesAnalytics> leaguesAnalytics_;
  std::shared_ptr<ISavedValue<LeaguesAccumulationData>> leaguesAccumulationData_;
  IGameplayLiveOpsWidgetView* widgetView_ = nullptr;
  std::optional<Liveness> widgetAlive_;  // The counter goes with the game screen, which may go first.
  std::optional<ActiveLeagueData> activeLeague_;
  int gameEndCollectedTilesState_ = 0;
  std::optional<Vec2> lastPlacement_;
};

// The revive offer's count: the points of this game, which giving up keeps only where a loss banks them.
class LeagueReviveProgress final : public ILeagueReviveProgress {
 public:
  explicit LeagueReviveProgress(Container& container);

  bool ShouldShowGameplayProgress() override { return leagueStateProvider_->ShouldShowGameplayProgress(); }
  int CollectedTiles() override { return leaderboardGameScoreCalculator_->ScoreCollectedInGameplay(); }
  std::string ActiveLeagueColour() override { return activeLeagueDataProvider_->ActiveLeagueColour(); }
  void Tint(Image& tile, const std::string& colour) override;

 private:
  std::shared_ptr<ILeagueStateProvider> leagueStateProvider_;
  std::shared_ptr<ILeaderboardGameScoreCalculator> leaderboardGameScoreCalculator_;
  std::shared_ptr<IActiveLeagueDataProvider> activeLeagueDataProvider_;
  std::shared_ptr<const TintableTileProfileSet> profile_;  // Read at the first offer that shows.
};

}  // namespace Kestrel::LeaderboardsModule
