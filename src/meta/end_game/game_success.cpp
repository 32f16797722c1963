/*
 * Drives the success screen of a won journey level. Both goal containers stay hidden until the
 * default content enters the success state, when the goals are shown, or the score container
 * instead. On start the screen chooses between award and standard buttons, and after its animation
 * it waits for the apples before it advances the journey. The last component only tints the award
 * controls below it.
 */
#include "meta/end_game/game_success.h"

#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/session/game_over.h"
#include "gameplay/session/game_states.h"
#include "gameplay/session/journey_level.h"
#include "meta/end_game/end_game_flow.h"
#include "meta/journey/awards/award_views.h"
#include "meta/journey/core/journey_pagination_state.h"
#include "meta/journey/core/journey_state.h"
#include "shared/data/config_providers.h"
#include "shared/services/logger.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

void Show(const Handle<Node>& node, bool shown = true) {
  if (node) node->SetActive(shown);
}

}  // namespace

void GameSuccessCtrl::OnCreate() {
  // Unsubscribing on the first match shows the goals once, however often the state changes
  // afterwards.
  AppState::Subscribe(AppState::DefaultContent, *this, [this] {
    if (AppState::GetState(AppState::DefaultContent) != IGameEndStateTracker::GameSuccessState) return;
    AppState::Unsubscribe(AppState::DefaultContent, *this);
    NextLevel();
  });
  btnNextLevel->OnClick(*this, [this] {
    btnNextLevel->interactable = false;
    loadSceneCtrl->LoadScene();
  });
  btnContinue->OnClick(*this, [this] {
    btnContinue->interactable = false;
    // Set before the load, so that it is already in place when the next scene starts.
    AppState::Get().ForcedState = appStateIfAward;
    loadMainMenuJourneyCtrl->LoadScene();
  });
  Show(scoreContainer, false);
  Show(generalGoalsContainer, false);
}

void GameSuccessCtrl::OnStart() {
  // OnSeqCompleted waits for this count, so one left over from an earlier game would hold up the
  // journey.
  AppleState::Get().ApplesToCollect = 0;
  if (GameStates::Get().GameMode() != GameModes::Journey) return;
  if (!JourneyState::GetJourneyDataModel())
    return ZentrioLogger::Log("[GameSuccessCtrl][SetButtonStates] GetJourneyDataModel() = null");
  const bool hasMoreLevels = JourneyState::HasMoreLevels();
  // While levels remain, the award buttons also need the config flag; after the last one the query
  // alone decides.
  const bool showsAward = (CurrentConfig<JourneyConfig>()->exitJourneyWhenGainingReward || !hasMoreLevels) &&
                          GetShouldReturnToLobbyAfterGameSuccessQry::Execute();
  btnNextLevel->GetNode().SetActive(hasMoreLevels);
  Show(awardButtons, showsAward);
  Show(standardButtons, !showsAward);
}

void GameSuccessCtrl::NextLevel() {
  if (!ShowGoals(scoreContainer, onHandleScoreSuccess, generalGoalsContainer, onHandleGeneralGoalsSuccess))
    Show(scoreContainer);
}

Routine GameSuccessCtrl::OnSeqCompleted() {
  co_await NextFrame();
  co_await While([] { return AppleState::Get().ApplesToCollect > 0; });
  AdvanceJourney();
}

void ResultsBannerVisualCtrl::OnCreate() {
  for (const Handle<AwardColorCtrl>& control : GetNode().FindAll<AwardColorCtrl>(Search::IncludeInactive))
    if (control) control->SetColors(mainColor, highlightColor);
}

}  // namespace Kestrel
