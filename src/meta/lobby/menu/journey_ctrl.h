// The way from the lobby into a journey level. `JourneyCtrl` owns the play buttons, keeps them labelled with the level
// to play, holds the classic buttons back while a lobby reveal runs, and starts the level: the per-game states are
// reset, the mode becomes Journey and the game scene loads. A play button plays the level it was given, and one that
// was given none changes nothing of the player's place.
#pragma once

#include "meta/journey/core/journey_services.h"
#include "prelude.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {

class LoadSceneCtrl;
class LevelBtnCtrl;
class ActivationJourneyPlayerStartCtrl;

class JourneyCtrl : public Component {
 public:
  // Valid from its creation until it is disabled.
  static Handle<JourneyCtrl>& Instance() { return Static<Handle<JourneyCtrl>>(); }

  bool generateOnStart = true;
  Handle<Node> levelListContainer;  // Emptied before the buttons are prepared.
  Handle<LevelBtnCtrl> playButton, playJourneyHomeButton;
  Handle<LoadSceneCtrl> loadSceneCtrl;  // Opens the game scene.
  Handle<Node> newJourneyComingSoon;    // Shown when no journey is loaded.
  std::vector<Handle<Button>> btnClassic, btnClassicOldLobby;
  Handle<ActivationJourneyPlayerStartCtrl> activationJourneyPlayerStartCtrl;

  void Generate() { GenerateList(); }
  void Clear() { ClearList(); }
  // Starts the current level as a new game. Nothing happens without a scene loader.
  void LevelClicked();
  void SetPlayButtonsActive(bool active);
  void SetPlayButtonsInteractable(bool interactable);
  void HandleSagaButtons(int currentLevelIndex);
  void SetLevelButton(LevelBtnCtrl& levelBtnCtrl, int levelIdx);
  // For the level button inside that object, if it has one.

  void WaitingOnReveal(bool isWaiting);
  void OnAwardRevealSequenceCompleted();

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  Routine GenerateList();
  Routine ClearList();

  bool _isGeneratingList = false;  // Set by the first generation, for good.
};

// Starts the current level through the lobby's journey controller while one is enabled, and else (a league screen over
// a game) the same way through the shared scene loader.
class JourneyCtrlLevelStarter final : public IJourneyLevelStarter {
 public:
  explicit JourneyCtrlLevelStarter(Container& container);
  explicit JourneyCtrlLevelStarter(std::shared_ptr<LoadSceneCtrl> loadSceneCtrl);
  bool StartCurrentLevel() override;

 private:
  std::shared_ptr<LoadSceneCtrl> loadSceneCtrl_;
};

class LevelBtnTextTransitionCtrl : public Component {
 public:
  Handle<Text> buttonLabel;
  float duration = 0.3f;  // One way of the fade.

 private:
  void OnStart() override;
};

class LevelBtnCtrl : public Palefern::BaseBtnCtrl {
 public:
  bool setButtonLabelText = true;
  Handle<LevelBtnTextTransitionCtrl> levelBtnTextTransitionCtrl;

  static std::string PlayLevelText(int levelNumber);
  static std::string I2JourneyComplete();

  void Init(JourneyCtrl& journeyCtrl, int idx);
  void SetSagaLevel();

 protected:
  void OnEnable() override;
  void OnBtnClicked() override;

 private:
  Text* ButtonLabel();

  Handle<Text> _buttonLabel;  // Found among the button's children when not set.
  Handle<JourneyCtrl> _journeyCtrl;
  std::optional<int> _levelIdx;  // None until Init.
};

// The first press into an activation journey starts its clock and counts as having seen the journey's pop-up.
class ActivationJourneyPlayerStartCtrl : public Component {
 public:
  Handle<Button> btnHomeScreenJourney, btnNavJourney, btnJourneyImage;

  void SetActivationStartDate();

 private:
  void OnStart() override;
  void OnDisable() override;

  bool didTrigger = false;
};

}  // namespace Kestrel
