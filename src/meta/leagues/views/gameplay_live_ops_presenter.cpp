#include "meta/leagues/views/gameplay_live_ops_presenter.h"

#include "engine/scene/app.h"
#include "gameplay/classic/draggable_shape.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/session/game_failed.h"
#include "shared/shell/app_state.h"

namespace Kestrel::LeaderboardsModule {

using Corvane::GameEndReason;

GameplayLiveOpsPresenter::GameplayLiveOpsPresenter(Container& container)
    : unlockConditionEvaluator_(container.Resolve<IUnlockConditionEvaluator>()),
      leaderboardGameScoreCalculator_(container.Resolve<ILeaderboardGameScoreCalculator>()),
      leaguesPlayerDataSaveManager_(container.Resolve<ILeaguesPlayerDataSaveManager>()),
      leagueManager_(container.Resolve<ILeagueManager>()),
      leagueStateProvider_(container.Resolve<ILeagueStateProvider>()),
      leaguesAnalytics_(container.Resolve<ILeaguesAnalytics>()),
      leaguesAccumulationData_(container.Resolve<ISavedValue<LeaguesAccumulationData>>()) {
  leaderboardGameScoreCalculator_->ResetScoreToAnimate();
  GameEvents& events = GameEvents::Get();
  events.OnShapePlaced.Subscribe(
      *this, [this](DraggableShapeCtrl& shape, int) { lastPlacement_ = shape.GetNode().WorldPosition(); });
  events.PostGridEval.Subscribe(*this, [this](IData*) { TryAddScore(std::exchange(lastPlacement_, std::nullopt)); });
  events.GameFinished.Subscribe(*this, &GameplayLiveOpsPresenter::GameFinished);
  // A declined revive clears the saved game before the game has finished, so the points are banked as it ends.
  events.GameEnding.Subscribe(*this,
                              [this](GameEndReason reason) { GameFinished(GameStates::Get().GameMode(), reason); });
  events.ForceGameSuccess.Subscribe(*this, [this] { GameFinished(GameStates::Get().GameMode(), GameEndReason::Win); });
  events.ForceGameFail.Subscribe(*this, [this] { GameFinished(GameStates::Get().GameMode(), GameEndReason::Lose); });
  // Going to the background during the revive offer clears the saved game, which a kill then leaves lost: a lost
  // classic game's points are banked first, and a declined or revived game later adds only what it gains.
  AppEvents::Get().OnFocus.Subscribe(*this, [this](bool focused) {
    if (!focused && GameStates::Get().GameMode() == GameModes::Classic &&
        AppState::GetState(AppStateConstants::GameFailed) == GameFailedCtrl::Revive)
      TakeCollectedTiles(GameModes::Classic);
  });
}

void GameplayLiveOpsPresenter::Start() { MirrorCollectedTiles(); }

void GameplayLiveOpsPresenter::Dispose() {
  GameEvents& events = GameEvents::Get();
  events.ForceGameSuccess.Unsubscribe(*this);
  events.ForceGameFail.Unsubscribe(*this);
  events.OnShapePlaced.Unsubscribe(*this);
  events.PostGridEval.Unsubscribe(*this);
  events.GameEnding.Unsubscribe(*this);
  events.GameFinished.Unsubscribe(*this);
  AppEvents::Get().OnFocus.Unsubscribe(*this);
}

void GameplayLiveOpsPresenter::MirrorCollectedTiles() {
  leaderboardGameScoreCalculator_->SetScoreCollectedInGameplay(
      std::max(GameStates::Get().LeaderboardCollectedTiles, gameEndCollectedTilesState_));
}

void GameplayLiveOpsPresenter::SetWidgetView(IGameplayLiveOpsWidgetView& view) {
  widgetView_ = &view;
  const auto* object = dynamic_cast<const Object*>(&view);
  widgetAlive_ = object ? std::optional(object->GetLiveness()) : std::nullopt;
  if (!leagueStateProvider_->IsLeagueInProgress()) {
    view.Hide();
    return;
  }
  activeLeague_ = leagueManager_->LoadActiveLeague();
  if (!activeLeague_) return view.Hide();
  view.Initialize({activeLeague_->Color, GameStates::Get().LeaderboardCollectedTiles});
}

// The mirrored count already holds the points to show, and the end screen's climb adds the two: points that this
// placement cannot fly, with no counter for the league or while it is locked, are dropped from those to show, so that
// they are counted once.
void GameplayLiveOpsPresenter::TryAddScore(std::optional<Vec2> position) {
  MirrorCollectedTiles();
  if (!leaderboardGameScoreCalculator_->HasScoreToAnimate()) return;
  const int points = leaderboardGameScoreCalculator_->ScoreToAnimate();
  leaderboardGameScoreCalculator_->ResetScoreToAnimate();
  if (activeLeague_ && widgetView_ && (!widgetAlive_ || *widgetAlive_) &&
      unlockConditionEvaluator_->IsUnlocked(*activeLeague_))
    widgetView_->AddScore(points, position);
}

void GameplayLiveOpsPresenter::GameFinished(GameModes mode, GameEndReason reason) {
  GameEvents& events = GameEvents::Get();
  events.GameEnding.Unsubscribe(*this);
  events.GameFinished.Unsubscribe(*this);
  events.ForceGameSuccess.Unsubscribe(*this);
  events.ForceGameFail.Unsubscribe(*this);
  gameEndCollectedTilesState_ = GameStates::Get().LeaderboardCollectedTiles;
  switch (reason) {
    case GameEndReason::Abandon:
    case GameEndReason::Discontinue:
    case GameEndReason::Draw: LoseScoreCollectedInGameplay(); return;
    case GameEndReason::Lose:
      if (mode == GameModes::Classic) WinScoreCollectedInGameplay(mode);
      return;
    case GameEndReason::Win: WinScoreCollectedInGameplay(mode); return;
  }
  throw std::logic_error(fmt::format("Unhandled game end reason {}", static_cast<int>(reason)));
}

void GameplayLiveOpsPresenter::WinScoreCollectedInGameplay(GameModes mode) {
  TakeCollectedTiles(mode);
  LoseScoreCollectedInGameplay();
}

void GameplayLiveOpsPresenter::LoseScoreCollectedInGameplay() { GameStates::Get().LeaderboardCollectedTiles = 0; }

// The score, the lobby's "+N" and the saved game are three files: each record takes the game's points once, so that
// a kill between their writes, which brings the game back with its count, neither loses nor doubles them.
void GameplayLiveOpsPresenter::TakeCollectedTiles(GameModes mode) {
  const GameStates& game = GameStates::Get();
  const int collected = game.LeaderboardCollectedTiles;
  if (collected == 0 || !leagueStateProvider_->IsLeagueInProgress()) return;
  const std::int64_t started = game.StartedAt ? game.StartedAt->ticks : 0;
  const int added = leaguesPlayerDataSaveManager_->AddGameScore(started, collected);
  std::optional<LeaguesAccumulationData>& accumulation = leaguesAccumulationData_->Value();
  if (!accumulation) accumulation.emplace();
  if (!accumulation->BankedGame) accumulation->BankedGame.emplace();
  const int shown = accumulation->BankedGame->Take(started, collected);
  if (shown != 0) {
    // A damaged record's count stops at the largest it can hold.
    accumulation->TilesAccumulatedSinceLastAnimation =
        TruncateToInt(static_cast<double>(accumulation->TilesAccumulatedSinceLastAnimation) + shown);
    leaguesAccumulationData_->Save();
  }
  if (const int points = std::max(added, shown); points != 0)
    leaguesAnalytics_->LogUserProgress(mode, leaguesPlayerDataSaveManager_->Score(), points);
}

LeagueReviveProgress::LeagueReviveProgress(Container& container)
    : leagueStateProvider_(container.Resolve<ILeagueStateProvider>()),
      leaderboardGameScoreCalculator_(container.Resolve<ILeaderboardGameScoreCalculator>()),
      activeLeagueDataProvider_(container.Resolve<IActiveLeagueDataProvider>()) {}

void LeagueReviveProgress::Tint(Image& tile, const std::string& colour) {
  if (!profile_) profile_ = LoadLeagueTileProfile();
  auto& tint = tile.GetNode().GetOrAdd<GradientMappingController>();
  tint.images = {tile};
  tint.materialData = profile_;
  tint.SetColor(colour);
}

}  // namespace Kestrel::LeaderboardsModule
