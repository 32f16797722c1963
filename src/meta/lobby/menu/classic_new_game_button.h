// A player who keeps starting classic games is offered the current activation journey once: the classic new-game
// buttons count the starts of the run, and at the configured count the next press opens the journey pop-up instead.
#pragma once

#include "prelude.h"

namespace Kestrel {

class LoadSceneCtrl;

class JourneySurfacingState : public StaticState<JourneySurfacingState> {
 public:
  static constexpr const char* PreferencesKey = "ftue-journey-popup-was-seen";

  int ClassicGamesStarted = 0;  // In this run only.

  static bool JourneySurfacingEnabled();
  static bool HasReachedPopupThreshold();
  static bool PopupWasShown();
  static void SetPopupWasShown(bool shown);
  static bool IsActivationJourney();
  static bool ShouldShowPopup();
  static bool ShouldCountClassicNewGameClicks();
};

class ClassicNewGameButtonCtrl : public Component {
 public:
  std::string context = "journey-popup";
  std::string state = "show";
  std::vector<Handle<Button>> classicNewGameButtons;
  Event<> onButtonClicked;                     // Before the game starts.
  Handle<LoadSceneCtrl> newGameLoadSceneCtrl;  // Loads the game scene.
  Event<> onShowPopup;

  void OnClassicNewGameButtonClicked();

 private:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Kestrel
