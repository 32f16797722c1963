/*
 * Sends a first-time player into the tutorial, runs its rounds and picks the mode that follows.
 * GameTutorialCtrl is driven by two events: a small score gain deals the current round again, and
 * cleared cells advance the round index or, after the last round, finish. Both paths deal through
 * NextRoundRoutine, which waits and then has the level controller generate the round. The round
 * index and the content live in TutorialState, shared with the rest of the game.
 */
#include "meta/lobby/tutorial/game_tutorial.h"

#include "gameplay/classic/grid.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/tutorial_state.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/game_persistence_ctrl.h"
#include "gameplay/session/level_ctrl.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "shared/data/config_providers.h"
#include "shared/services/logger.h"
#include "shared/shell/event_hubs.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

bool IsTutorialMode() { return GameStates::Get().GameMode() == GameModes::Tutorial; }

// Returns the mode that can really be entered. Both checks come before the first write, so falling
// back to Classic leaves the journey state as it was.
GameModes HandleJourneyModeAfterTutorial() {
  ZentrioLogger::Log("[HandleJourneyModeAfterTutorial]", LogContext::GameTutorialCtrl);
  if (!JourneyState::GetJourneyDataModel()) {
    ZentrioLogger::Log("[GameTutorialCtrl][HandleJourneyModeAfterTutorial] currentJourneyData = null",
                       LogContext::GameTutorialCtrl);
    return GameModes::Classic;
  }
  if (!GetCurrentJourneyQry::Execute()) return GameModes::Classic;
  JourneyState::SetCurrentLevelIndex(0);
  JourneyState::SetCurrentLevelFromLevelIdx();
  ResetStatesBeforeGame();
  GameStates::Get().GameStartType = GameStartTypes::New;
  JourneyState::SetTimeLastPlayed();
  JourneyState::SetJourneyCompleted(false);
  return GameModes::Journey;
}

}  // namespace

bool DidCompleteTutorialQry::Execute() {
  return TutorialState::DidCompleteTutorial(JourneyState::SavedProgressPastStart());
}

void StartupTutorialCtrl::CheckAndHandleFirstTime() {
  try {
    if (DidCompleteTutorialQry::Execute()) return;
    // The mode is set before the scene loader is looked at, so it is Tutorial even when no loader
    // is linked.
    GameStates::Get().SetGameMode(GameModes::Tutorial);
    if (!loadSceneCtrl) return;
    loadSceneCtrl->sceneNameToLoad = sceneNameIfFirstTime;
    loadSceneCtrl->loadSceneViaLoadingScene = loadViaLoadingScene;
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(error.what(), LogContext::GameTutorialCtrl);
  }
}

void GameTutorialCtrl::OnCreate() {
  // In other modes nothing is subscribed and the level controller keeps its own start.
  if (!IsTutorialMode()) return;
  ScoreEvents::Get().CurrentScoreChanged.Subscribe(*this, &GameTutorialCtrl::ScoreStateOnCurrentScoreChanged);
  grid_ = GridEventsCtrl::Instance();
  if (grid_) grid_->cellsClearedEvent.Subscribe(*this, &GameTutorialCtrl::CellsClearedEvent);
  // The opening shapes come from GenerateTutorial below, so the controller must not also deal its
  // own.
  if (levelCtrl) levelCtrl->generateShapesOnStart = false;

  TutorialState& state = TutorialState::Get();
  // Content already placed in the state wins; the linked model is the fallback.
  if (!state.CurrentTutorialDataModel) state.CurrentTutorialDataModel = tutorialDataModel;
  if (!state.CurrentTutorialDataModel) {
    ZentrioLogger::LogError("No AB loaded for tutorial, and no tutorialDataModel linked", LogContext::GameTutorialCtrl);
    return;
  }
  if (levelCtrl) levelCtrl->GenerateTutorial();
  ScoreStateOnCurrentScoreChanged();
  onFunnelStep.Raise("onboarding_start");
  // Set as the tutorial begins, so that a player who leaves it is not sent here again.
  TutorialState::SetDidCompleteTutorial(true);
}

void GameTutorialCtrl::OnStart() {
  if (IsTutorialMode()) TutorialEvents::Get().OnTutorialStarted.Raise();
}

// Its subscriptions end with it.
void GameTutorialCtrl::OnDestroy() {
  // Cleared so that this content does not take precedence over the linked model of a later
  // tutorial.
  TutorialState::Get().CurrentTutorialDataModel = nullptr;
  TutorialState::SetDidCompleteTutorial(true);
}

void GameTutorialCtrl::ScoreStateOnCurrentScoreChanged() {
  const int score = ScoreState::GetCurrentScore();
  // From 0 to 9 the gain is 9 and the round is dealt again; from 9 to 59 it is 50, so just the
  // score is remembered and CellsClearedEvent moves on. An unchanged or lower score is ignored.
  const int gain = score - previousScore_;
  if (gain < 1) return;
  previousScore_ = score;
  // A placement that clears no line scores less than 20, and the round starts again. A clear goes on below.
  if (gain <= 19) nextRound_ = NextRoundRoutine();
}

void GameTutorialCtrl::CellsClearedEvent() {
  TutorialState& state = TutorialState::Get();
  if (!state.CurrentTutorialDataModel) return;
  TutorialEvents::Get().OnTutorialRoundCompleted.Raise();
  // With 3 rounds, clearing round 0 gives next = 1 and reports step 1 as complete; clearing round
  // 2 gives 3, which finishes without a step event.
  const int next = state.CurrentRoundIdx.GetValue() + 1;
  if (next >= std::ssize(state.CurrentTutorialDataModel->gameRounds)) {
    FinishTutorialRoutine();
    return;
  }
  onFunnelStep.Raise(fmt::format("onboarding_step_{}_complete", next));
  // The index is written before the routine starts. A retry leaves it alone, which is why the same
  // routine serves both.
  state.CurrentRoundIdx.SetValue(next, true);
  nextRound_ = NextRoundRoutine();
}

Routine GameTutorialCtrl::NextRoundRoutine() {
  const auto& content = TutorialState::Get().CurrentTutorialDataModel;
  co_await Seconds(content ? content->delayBetweenRounds : 0.25f);
  if (!levelCtrl) {
    ZentrioLogger::LogError("[NextRoundRoutine] -> the level controller is missing", LogContext::GameTutorialCtrl);
    co_return;
  }
  levelCtrl->GenerateTutorial();
}

Routine GameTutorialCtrl::FinishTutorialRoutine() {
  TutorialEvents::Get().OnTutorialCompleted.Raise();
  // From here a further clear cannot finish the tutorial a second time during the wait below.
  StopListening();
  // The tutorial's board is never kept as a game. Turning saving off would make the next save request delete the
  // saved game of the mode that follows, which a player whose preferences were lost may still have: the persistence
  // component stops listening instead, until the next scene.
  if (gamePersistenceCtrl) gamePersistenceCtrl->SetEnabled(false);
  onFunnelStep.Raise("onboarding_complete");
  const auto config = CurrentConfig<OnboardingConfig>();
  co_await NextFrame();

  // Without a config the player goes on to Classic. Journey is a wish until the helper has found a
  // journey to enter.
  GameModes next = config ? OnboardingConfigExt::GetGameModeAfterTutorial(*config) : GameModes::Classic;
  if (next == GameModes::Journey) next = HandleJourneyModeAfterTutorial();
  GameStates::Get().SetGameMode(next);
  TutorialState::FinishTutorial();
}

void GameTutorialCtrl::StopListening() {
  if (grid_) grid_->cellsClearedEvent.Unsubscribe(*this);
}

}  // namespace Kestrel
