// The first and the last thing that the game scene does, and its small input settings.
#pragma once

#include "prelude.h"

namespace Kestrel {

class GamePersistenceCtrl;
class LoadSceneCtrl;
struct IDebugConfig;
struct TriggerConfirmationPopupCtrl;

// Chooses the engine, switches on the rest of the scene and then starts the game. So whatever must be listening when a
// game is set up belongs under `shared` or `vfx`, and whatever must come after that belongs outside them.
class GameEntryPoint : public Component {
 public:
  // Each engine's node has an IGameplayCompatibility on it or below it. All lie below `boardAndBank`, the classic
  // board and the bank, which every engine plays on; it starts inactive, and so do the layered engine and the checker.
  Handle<Node> oldLogic, newLogic, combinedLogic, boardAndBank;
  Handle<Node> shared, vfx;
  Handle<GamePersistenceCtrl> gamePersistenceCtrl;
  Handle<Node> gridParentForFeedbacks;

 private:
  // After the scope and the shape catalogue.
  int ExecutionOrder() const override { return -500; }
  void Inject(Container& container) override;
  void OnCreate() override;
  Node& ChooseEngine() const;

  std::shared_ptr<IDebugConfig> debugConfig_;
  bool newGameplaySystemEnabled_ = false;
};

// Resets every per-game state when the scene goes away.
class ResetGameStatesCtrl : public Component {
  // Destroyed after the rest, which may still report on the game.
  int ExecutionOrder() const override { return -2000; }
  void OnDestroy() override;
};

// Blocks touches for a moment after the scene opens.
class SceneLoadBlockInputCtrl : public Component {
 public:
  static constexpr float Delay = 0.5f;

 private:
  void OnStart() override;
};

// Applies the server's multitouch setting while it is enabled.
class SetInputMultitouchCtrl : public Component {
  void OnEnable() override;
};

struct BackButtonConfig {
  bool enabled = false, enabledClassic = false, enabledJourney = false;
  int requiredJourneyLevelBeforeShowing = 0;
};

struct BackButtonConfigExt : StaticState<BackButtonConfigExt> {
  BackButtonConfig Default;
};

struct GetBackButtonEnabledQry {
  static bool Execute();
};

// Leaves the game, after asking.
class BackButtonCtrl : public Component {
 public:
  static constexpr const char *EventName_ButtonPressed = "Game_BackButton_Pressed",
                              *EventName_ButtonConfirmed = "confirmed";

  Handle<Button> backButton;
  Handle<TriggerConfirmationPopupCtrl> confirmationPopupCtrl;  // Its callbacks are set here.
  Handle<LoadSceneCtrl> loadSceneCtrl;

 private:
  void OnCreate() override;
};

}  // namespace Kestrel
