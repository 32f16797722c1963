/*
 * Opens and closes the game scene. The entry point picks the engine node that runs the rules,
 * wakes the scene's parts in order and starts the game, and a second component resets the per-game
 * states when the scene goes. The smaller controls block touches just after loading, follow the
 * server's multitouch setting and wire the back button to its question. Inject has to run before
 * OnCreate, since the choice of engine reads the debug options and the remote flag that it stores.
 */
#include "gameplay/session/game_entry.h"

#include "gameplay/core/game_reports.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/core/powerups_gameplay_state.h"
#include "gameplay/core/shape_catalogue.h"
#include "gameplay/core/special_shapes.h"
#include "gameplay/core/tutorial_state.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/scoring/streak_state.h"
#include "gameplay/session/game_persistence_ctrl.h"
#include "kit/analytics/analytics.h"
#include "kit/core/remote_config.h"
#include "platform/system.h"
#include "shared/content/game_server_state.h"
#include "shared/debug/debug_options.h"
#include "shared/services/logger.h"
#include "shared/shell/app_state.h"
#include "shared/shell/feedback.h"
#include "shared/shell/popups.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

// Both answers go out as the same event and differ only in the payload's confirmed value. Opening
// the question reports nothing here.
void ReportBackButton(bool confirmed) {
  Corvane::SDK::Analytics().LogEvent({.Name = BackButtonCtrl::EventName_ButtonPressed,
                                      .Payload = JsonObject{{BackButtonCtrl::EventName_ButtonConfirmed, confirmed}}});
}

}  // namespace

void GameEntryPoint::Inject(Container& container) {
  debugConfig_ = container.Resolve<IDebugConfig>();
  newGameplaySystemEnabled_ = container.Resolve<Corvane::IRemoteConfig>()->GetBool("new_gameplay_system_enabled");
  container.Resolve<IFeedbackManager>()->SetTargetParent(Parents::TargetType::Grid, *gridParentForFeedbacks);
}

void GameEntryPoint::OnCreate() {
  Node& engine = ChooseEngine();
  // The engine may still be inactive at this point, hence the search that includes inactive nodes.
  // Publishing the result before the nodes below are switched on lets their start-up code reach
  // the engine through Instance.
  IGameplayCompatibility::Instance() = engine.Find<IGameplayCompatibility>(Search::IncludeInactive);
  ZentrioLogger::Log("Starting Game, Logic is: " + engine.name, LogContext::Gameplay);
  boardAndBank->SetActive(true);
  engine.SetActive(true);
  shared->SetActive(true);
  vfx->SetActive(true);
  // Comes last because the nodes above have to be awake when the game is set up.
  gamePersistenceCtrl->Initialize();
}

Node& GameEntryPoint::ChooseEngine() const {
  using Option = GameplayDebugCategory;
  const GameModes mode = GameStates::Get().GameMode();
  // The remote flag covers every mode but Tutorial, and each debug option covers a single mode.
  // With the flag off and UseRefactorInJourney on, Journey gets the new logic and Classic stays on
  // the old one unless its own option is on.
  const bool wantsNew = (mode == GameModes::Journey && debugConfig_->GetValue(Option::UseRefactorInJourney)) ||
                        (mode == GameModes::Classic && debugConfig_->GetValue(Option::UseRefactorInClassic)) ||
                        (mode != GameModes::Tutorial && newGameplaySystemEnabled_);
  // The verifying option is tested first, so it wins over wantsNew in every mode, Tutorial
  // included.
  const Handle<Node>& chosen = debugConfig_->GetValue(Option::VerifyNewLogicWithOldLogic) ? combinedLogic
                               : wantsNew                                                 ? newLogic
                                                                                          : oldLogic;
  return *chosen;
}

void ResetGameStatesCtrl::OnDestroy() {
  TutorialState::ResetAfterGame();
  for (const Mechanic* mechanic : AllMechanics()) mechanic->reset();
  SpecialShapesState::Get().ResetAfterGame();
  StreakState::ResetAfterGame();
  // Raised before GameStates is reset, so listeners can still read the finished game's mode and
  // counts there. The tutorial, mechanic, special shape and streak states are already reset by
  // then.
  GameReportEvents::Get().AfterGame.Raise();
  GameStates::Get().ResetAfterGame();
  ReviveState::Get().ResetAfterGame();
  PowerupsGameplayState::ResetAfterGame();
  GameStats::Get().ResetCurrentRound();
  ResetAllShapesCmd::Execute(ResetWhen::AfterGame);
}

void SceneLoadBlockInputCtrl::OnStart() {
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_Scene_Load, true);
  After(*this, Delay,
        [] { SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_Scene_Load, false); });
}

void SetInputMultitouchCtrl::OnEnable() {
  // Bound by reference so that the lambda, which stays on as a listener after this call, reads the
  // setting itself and not a local copy.
  auto& setting = GameServerState::Get().GameServerConfig.InputMultitouchEnabled;
  const auto apply = [&setting] { Platform::Display::Get().multiTouchEnabled = setting.GetValue(); };
  // The current value is applied at once, without waiting for a change.
  apply();
  Listen(this, setting.ValueChanged, apply);
}

bool GetBackButtonEnabledQry::Execute() {
  const BackButtonConfig& config = BackButtonConfigExt::Get().Default;
  const GameModes mode = GameStates::Get().GameMode();
  if (!config.enabled) return false;
  if (mode == GameModes::Classic) return config.enabledClassic;
  // The level is compared with the required one less one: a requirement of 10 shows the button
  // from sagaLevel 9. Modes other than Classic and Journey end up false here.
  return mode == GameModes::Journey && config.enabledJourney &&
         JourneyLevel::Get().sagaLevel >= config.requiredJourneyLevelBeforeShowing - 1;
}

void BackButtonCtrl::OnCreate() {
  ConfirmationPopupConfig& question = confirmationPopupCtrl->confirmationPopupConfig;
  // Captures a copy of the loader's handle and not this component. The answer is reported before
  // the scene starts to change.
  question.ConfirmCallback = [loader = loadSceneCtrl] {
    ReportBackButton(true);
    loader->LoadScene();
  };
  question.DenyCallback = [] {
    ReportBackButton(false);
    ChangeAppStateCmd::Execute(AppState::DefaultContent, AppState::BackStateName);
  };
  backButton->OnClick(*confirmationPopupCtrl, &TriggerConfirmationPopupCtrl::Trigger);
}

}  // namespace Kestrel
