// A player who keeps starting classic games is offered the current activation journey once: the classic new-game
// buttons count the starts of the run, and at the configured count the next press opens the journey pop-up instead.
// The pop-up's Play starts that journey and opens the lobby on it; its close button only closes it.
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

// The journey pop-up, which the app state "journey-popup" shows on "show" and hides on "back".
class JourneyPopupCtrl : public Component {
 public:
  static constexpr const char* Context = "journey-popup";

  Handle<Button> btnPlay, btnClose;
  Handle<LoadSceneCtrl> loadMainMenuCtrl;  // Opens the lobby.
  std::string appStateOnPlay = "show-journey-in-main";
  Handle<Node> timeLeft;

 private:
  void OnCreate() override;
  void OnDestroy() override;
  void Play();
};

}  // namespace Kestrel
