// The small components that screens are wired with: some set an app state on a click, the back key or the scene's
// start, and others raise an event when a state changes or the back key goes down.
// The shell offers all of these to screens; this game's screens use only some of them.
#pragma once

#include "prelude.h"
#include "shared/data/game_state_mode_conditions.h"
#include "shared/palefern/view_ctrls.h"
#include "shared/shell/app_state.h"

namespace Kestrel {

// The state that a component sets.
struct AppStateChange {
  std::string context = AppState::DefaultContent;
  std::string state;

  void TriggerStateChange() const { ChangeAppStateCmd::Execute(context, state); }
};

class SetAppStateOnBtnClickedCtrl : public Palefern::BaseBtnCtrl, public AppStateChange {
  void OnBtnClicked() override { TriggerStateChange(); }
};

class SetAppStateOnCallbackCtrl : public Component, public AppStateChange {};

// On the back key, unless that is blocked.
class SetAppStateOnInputCtrl : public Component, public AppStateChange {
 public:
  GameStateModeConditions stateModeConditions;
  GameStateModeConditions forbiddingConditions;  // Without a filter it forbids nothing.

  // Without any of the tests.
  void OnInput() { TriggerStateChange(); }

 private:
  void Update() override;
};

class SetAppStateOnStartCtrl : public Component, public AppStateChange {
 public:
  // Takes and clears the state that the previous scene left in AppState::ForcedState, if it left one.
  bool useForcedValue = false;

 private:
  void OnStart() override;
};

class TriggerPopupSequenceOnStartCtrl : public Component {
 public:
  std::string state;  // A moment of the pop-up sequence, such as "main-menu".

 private:
  void OnStart() override;
};

class TriggerEventFromCallbackCtrl : public Component {
 public:
  Event<> callbackEvent;

  void TriggerCallback() { callbackEvent.Raise(); }
};

// On the back key, even while that is blocked.
class TriggerEventOnInputCtrl : public Component {
 public:
  GameStateModeConditions stateModeConditions;
  Event<> callback;

  void OnInput() { callback.Raise(); }

 private:
  void Update() override;
};

class TriggerEventOnStateChangeCtrl : public Component {
 public:
  std::string context = AppState::DefaultContent;
  std::vector<std::string> matchingStates;
  bool triggerOnStart = true;
  Event<> matchingEventHandler, notMatchingEventHandler;

 protected:
  void OnEnable() override;
  void OnStart() override;
  virtual void OnStateChanged();
};

// Closes all asset bundles when it is created and when it is disabled.
class AppLifecycleEventCtrl : public Component {
  void OnCreate() override;
  void OnDisable() override;
};

class AppFocusHandlerCtrl : public Component {
  void OnPause(bool paused) override;
};

}  // namespace Kestrel
