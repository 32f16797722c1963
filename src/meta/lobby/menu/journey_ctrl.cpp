/*
 * Connects the play buttons to the start of a level. Generate waits until the current level is
 * known and gives its index to playButton; a press writes that index back to JourneyState and
 * calls LevelClicked, which resets the per-game states and loads the scene. LevelBtnCtrl takes a
 * new index and label when the saga's level changes, and JourneyCtrlLevelStarter gives other
 * callers the same start. They find the controller through the static Instance.
 */
#include "meta/lobby/menu/journey_ctrl.h"

#include "gameplay/core/game_states.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/game_persistence_ctrl.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/lobby/list/lobby_states.h"
#include "meta/lobby/menu/classic_new_game_button.h"
#include "shared/services/logger.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

void SetActive(const Handle<LevelBtnCtrl>& button, bool active) {
  if (button) button->GetNode().SetActive(active);
}

// A journey level's start as a new game, before the game scene loads.
void PrepareLevelStart() {
  // The reset goes first, since run later it could wipe the start type and mode set below.
  ResetStatesBeforeGame();
  GameStates::Get().GameStartType = GameStartTypes::New;
  ScoreState::RestCurrentScore(true);
  GameStates::Get().SetGameMode(GameModes::Journey);
  JourneyState::SetTimeLastPlayed();
  JourneyState::SetJourneyCompleted(false);
}

}  // namespace

void JourneyCtrl::OnCreate() {
  Instance() = *this;
  JourneyState::Reset();
}

void JourneyCtrl::OnEnable() {
  JourneyEvents& journey = JourneyEvents::Get();
  Listen(this, journey.CurrentJourneyDataModelChanged, [this] {
    ZentrioLogger::Log("[CurrentJourneyDataModelChanged]", LogContext::JourneyCtrl);
    Generate();
  });
  Listen(this, journey.OnGameServerJourneyDataModelChanged,
         [] { ZentrioLogger::Log("[OnGameServerJourneyDataModelChanged]", LogContext::JourneyCtrl); });
  LobbyJourneyEvents& lobby = LobbyJourneyEvents::Get();
  Listen(this, lobby.WaitingOnReveal, &JourneyCtrl::WaitingOnReveal);
  Listen(this, lobby.OnAwardRevealSequenceCompleted, &JourneyCtrl::OnAwardRevealSequenceCompleted);
}

void JourneyCtrl::OnStart() {
  if (generateOnStart) Generate();
}

void JourneyCtrl::OnDisable() {
  // Another controller may have registered itself before this one is disabled, and its entry must
  // survive.
  if (Instance().Get() == this) Instance() = {};
}

Routine JourneyCtrl::GenerateList() {
  // Leaving before _isGeneratingList is set keeps the single generation available for a journey
  // that arrives later through CurrentJourneyDataModelChanged.
  if (!JourneyState::GetJourneyDataModel()) {
    if (newJourneyComingSoon) newJourneyComingSoon->SetActive(true);
    co_return;
  }
  // OnStart and the data model event can both ask for a generation. Testing and setting in one
  // step lets the first through and turns the other away, even while the first is waiting.
  if (std::exchange(_isGeneratingList, true)) co_return;
  if (levelListContainer && levelListContainer->ChildCount() > 0) co_await ClearList();
  // An index of -1 means that the level is not known yet, so the routine waits for it frame by
  // frame. Indices start at 0: with 20 levels, 19 is the last one a button can be given, and 20
  // leaves the buttons untouched.
  const int levelCount = JourneyState::GetLevelCount();
  while (JourneyState::CurrentLevelIndex() == -1) co_await NextFrame();
  // Whatever the saga setting: a button without its level would play the first one (see LevelBtnCtrl).
  if (const int index = JourneyState::CurrentLevelIndex(); index < levelCount) HandleSagaButtons(index);
  if (JourneyState::JourneyCompleted()) SetPlayButtonsInteractable(false);
}

Routine JourneyCtrl::ClearList() {
  while (levelListContainer && levelListContainer->ChildCount() > 0) {
    // One child goes each frame, from the front; those behind move up, so index 0 serves until the
    // container is empty.
    levelListContainer->Child(0).Destroy();
    co_await NextFrame();
  }
}

void JourneyCtrl::HandleSagaButtons(int currentLevelIndex) {
  // The button gets its level and label before it is shown. The home button is given no level
  // here, so it is hidden.
  if (playButton) SetLevelButton(*playButton, currentLevelIndex);
  SetActive(playJourneyHomeButton, false);
  SetActive(playButton, true);
}

void JourneyCtrl::SetLevelButton(LevelBtnCtrl& levelBtnCtrl, int levelIdx) { levelBtnCtrl.Init(*this, levelIdx); }

void JourneyCtrl::SetPlayButtonsActive(bool active) {
  SetActive(playButton, active);
  SetActive(playJourneyHomeButton, active);
}

void JourneyCtrl::SetPlayButtonsInteractable(bool interactable) {
  for (const Handle<LevelBtnCtrl>& button : {playButton, playJourneyHomeButton})
    if (button) button->SetInteractable(interactable);
}

void JourneyCtrl::WaitingOnReveal(bool isWaiting) {
  for (const auto* buttons : {&btnClassic, &btnClassicOldLobby})
    for (const Handle<Button>& button : *buttons)
      if (button) button->interactable = !isWaiting;
}

void JourneyCtrl::OnAwardRevealSequenceCompleted() {
  // A completed journey has no next level to offer, so its buttons are not brought back.
  if (JourneyState::JourneyCompleted()) return;
  // The map that would scroll to the next level here is not part of this lobby.
  SetPlayButtonsActive(true);
}

void JourneyCtrl::LevelClicked() {
  // Tested before anything is reset, so that the states of the last game are not lost for a scene
  // that cannot load.
  if (!loadSceneCtrl) return;
  // May follow a button's own listener for the same press; didTrigger makes the second call do
  // nothing.
  if (activationJourneyPlayerStartCtrl) activationJourneyPlayerStartCtrl->SetActivationStartDate();
  PrepareLevelStart();
  loadSceneCtrl->LoadScene();
}

JourneyCtrlLevelStarter::JourneyCtrlLevelStarter(Container& container)
    : JourneyCtrlLevelStarter(container.Resolve<LoadSceneCtrl>()) {}

JourneyCtrlLevelStarter::JourneyCtrlLevelStarter(std::shared_ptr<LoadSceneCtrl> loadSceneCtrl)
    : loadSceneCtrl_(std::move(loadSceneCtrl)) {}

bool JourneyCtrlLevelStarter::StartCurrentLevel() {
  if (const Handle<JourneyCtrl>& journey = JourneyCtrl::Instance()) {
    journey->LevelClicked();
    return true;
  }
  // Without a controller there is no scene loader set up for the level, so the shared one is told
  // which scene to open.
  PrepareLevelStart();
  loadSceneCtrl_->LoadScene(SceneNames::Game);
  return true;
}

std::string LevelBtnCtrl::PlayLevelText(int levelNumber) { return Term("Lobby/PlayLevel", {{"NUM", levelNumber}}); }

std::string LevelBtnCtrl::I2JourneyComplete() { return Term("Headers/JourneyCompleteHeader"); }

Text* LevelBtnCtrl::ButtonLabel() {
  // The search runs once and its result is kept. It includes inactive nodes, so a hidden label is
  // found too.
  if (!_buttonLabel && button) _buttonLabel = button->GetNode().Find<Text>(Search::IncludeInactive);
  return _buttonLabel.Get();
}

void LevelBtnCtrl::Init(JourneyCtrl& journeyCtrl, int idx) {
  _journeyCtrl = journeyCtrl;
  _levelIdx = idx;
  // Indices start at 0 and labels at 1, so index 4 reads as level 5. SetSagaLevel comes afterwards
  // and, with the saga enabled, replaces this text.
  if (Text* label = setButtonLabelText ? ButtonLabel() : nullptr) label->text = PlayLevelText(idx + 1);
  SetSagaLevel();
}

void LevelBtnCtrl::SetSagaLevel() {
  Text* label = ButtonLabel();
  // setButtonLabelText is not consulted here, so with the saga enabled the label is written even
  // when that flag is off.
  if (!label || !SagaState::IsSagaEnabled()) return;
  // Just after a new journey loads, the button still shows the completed text;
  // LevelBtnTextTransitionCtrl then fades it over to the new level.
  label->text = JourneyState::JourneyCompleted() || SagaState::Get().JustLoadedNewJourney
                    ? I2JourneyComplete()
                    : PlayLevelText(SagaState::GetLevelIdx() + 1);
}

void LevelBtnCtrl::OnEnable() {
  BaseBtnCtrl::OnEnable();
  Listen(this, SagaEvents::Get().OnSagaJourneyLevelIdxChanged, [this](int levelIdx) {
    // A button that has no controller yet is passed over: giving it a level here would let its
    // press move the player's place.
    if (_journeyCtrl) Init(*_journeyCtrl, levelIdx);
  });
}

void LevelBtnCtrl::OnBtnClicked() {
  if (!_journeyCtrl) _journeyCtrl = JourneyCtrl::Instance();
  if (!_journeyCtrl) return;
  // Disabled at once, so that a second press cannot start the level again while the scene loads.
  SetInteractable(false);
  // Only a button that was given its level moves the player's place; one that was not plays the current level.
  if (_levelIdx) JourneyState::SetCurrentLevelIndex(*_levelIdx);
  JourneyState::SetCurrentLevelFromLevelIdx();
  _journeyCtrl->LevelClicked();
}

void LevelBtnTextTransitionCtrl::OnStart() {
  if (!SagaState::IsSagaEnabled() || !buttonLabel || !SagaState::Get().JustLoadedNewJourney) return;
  // The two loops are one fade out and one back. At the default 0.3 s the text changes while
  // invisible at 0.3 s and is fully back at 0.6 s. Only then is JustLoadedNewJourney cleared, so
  // the fade does not play again.
  Tweens::Fade(*buttonLabel, 0, duration)
      .SetLoops(2, LoopType::Yoyo)
      .OnStepComplete(*this,
                      [this] {
                        if (buttonLabel) buttonLabel->text = LevelBtnCtrl::PlayLevelText(SagaState::GetLevelIdx() + 1);
                      })
      .OnComplete(*this, [] { SagaState::Get().JustLoadedNewJourney = false; });
}

void ActivationJourneyPlayerStartCtrl::OnStart() {
  if (!JourneyGameServerState::IsCurrentActivationJourney().value_or(false)) return;
  for (const Handle<Button>& button : {btnHomeScreenJourney, btnNavJourney, btnJourneyImage})
    if (button) button->OnClick(*this, &ActivationJourneyPlayerStartCtrl::SetActivationStartDate);
}

void ActivationJourneyPlayerStartCtrl::OnDisable() {
  for (const Handle<Button>& button : {btnHomeScreenJourney, btnNavJourney, btnJourneyImage})
    if (button) button->OnClicked.Unsubscribe(*this);
}

void ActivationJourneyPlayerStartCtrl::SetActivationStartDate() {
  // Several buttons and LevelClicked lead here, but the clock must start only once, at the first
  // of them.
  if (didTrigger || !JourneyGameServerState::IsCurrentActivationJourney().value_or(false)) return;
  didTrigger = true;
  // This also ends the counting and the offer behind the classic buttons, since the journey they
  // would offer is now under way.
  JourneySurfacingState::SetPopupWasShown(true);
  ActivationJourneyState::StartActivationJourney();
}

}  // namespace Kestrel
