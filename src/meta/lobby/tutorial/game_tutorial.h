// The tutorial's course: the first-run decision at start-up, and the game-scene component that advances the rounds and
// finishes the tutorial into the mode that follows it.
#pragma once

#include "prelude.h"

namespace Kestrel {

class GamePersistenceCtrl;
class GridEventsCtrl;
class LevelCtrl;
class LoadSceneCtrl;
struct TutorialDataModel;

// Whether the player has been through the tutorial, as TutorialState tells it with what the journey's files show.
struct DidCompleteTutorialQry {
  static bool Execute();
};

// Sends a player who has not been through the tutorial into a Tutorial game.
class StartupTutorialCtrl : public Component {
 public:
  bool handleTutorialLogicOnStart = false;
  Handle<LoadSceneCtrl> loadSceneCtrl;  // Optional. The scene starts it as usual.
  std::string sceneNameIfFirstTime;
  bool loadViaLoadingScene = false;

  void CheckAndHandleFirstTime();

 private:
  void OnStart() override {
    if (handleTutorialLogicOnStart) CheckAndHandleFirstTime();
  }
};

// In the game scene; does nothing outside Tutorial mode.
class GameTutorialCtrl : public Component {
 public:
  static constexpr const char* FunnelScreen = "Tutorial";
  static constexpr const char* FunnelType = "ftue";

  std::shared_ptr<const TutorialDataModel> tutorialDataModel;  // When the bundle brought none.
  Handle<LevelCtrl> levelCtrl;
  Handle<GamePersistenceCtrl> gamePersistenceCtrl;
  // Each step of the player's way through it, as the funnel of the first session names it.
  Event<const std::string&> onFunnelStep;

  void FinishTutorial() { FinishTutorialRoutine(); }

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void ScoreStateOnCurrentScoreChanged();
  void CellsClearedEvent();
  Routine NextRoundRoutine();
  Routine FinishTutorialRoutine();
  void StopListening();

  Handle<GridEventsCtrl> grid_;
  int previousScore_ = 0;
  Routine nextRound_;
};

}  // namespace Kestrel
