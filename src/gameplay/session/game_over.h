// The displays of a game that has ended: the "no space left" banner of a lost one, and the goals and buttons of a won
// level. In classic the banner leads on into the end-of-game flow.
#pragma once

#include "prelude.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {

class LoadSceneCtrl;
struct IGameEndStateTracker;

// Ends once the engine plays no animation, or after this long. The result says whether it came to rest.
inline constexpr int kLongestAnimationWait = 10;
Task<bool> WaitForEngineAnimations(CancellationToken token = {});

class NoSpaceLeftCtrl : public Component {
 public:
  Handle<Group> noSpaceLeftText, backGround;
  float noSpaceLeftDurationInJourneyMode = 0.75f, scaleInDuration = 0.25f, fadeOutDuration = 0.3f;
  Ease scaleInEase = Ease::OutBack;
  Event<> onShown;

  Routine ShowNoSpaceLeft();

 private:
  void Inject(Container& container) override;
  void OnCreate() override;

  std::shared_ptr<IGameEndStateTracker> tracker_;
};

class GameOverCtrl : public Component {
 public:
  Handle<NoSpaceLeftCtrl> noSpaceLeftCtrl;
  // Of a lost level. Any may be missing.
  Handle<Node> journeyScoreMode, journeyGeneralGoalsMode;
  Event<> onGameOverScoreMode, onGameOverGeneralGoalsMode;

  // Once, when a lost game has reached its final state.
  Routine HandleGameOver();

 private:
  void OnCreate() override;
  void HandleJourneyGameOver();
};

// A screen for a won level that does without the end-of-game flow. Both advance the journey, so a scene has only one.
class GameSuccessCtrl : public Component {
 public:
  Handle<Node> scoreContainer, generalGoalsContainer, standardButtons, awardButtons;
  Handle<Button> btnNextLevel, btnContinue;
  Handle<LoadSceneCtrl> loadSceneCtrl, loadMainMenuJourneyCtrl;
  std::string appStateIfAward = "show-journey-in-main";
  Event<> onHandleScoreSuccess, onHandleGeneralGoalsSuccess;

  // Shows the container of the level's goals.
  void NextLevel();
  // For the end of the screen's animation: advances the journey.
  Routine OnSeqCompleted();

 private:
  void OnCreate() override;
  void OnStart() override;
};

// Gives its colours to every award colour control below it, when created.
class ResultsBannerVisualCtrl : public Component {
 public:
  Color mainColor = kWhite, highlightColor = kWhite;

 private:
  void OnCreate() override;
};

class ForceGameWinBtnCtrl : public Palefern::BaseBtnCtrl {
  void OnBtnClicked() override;
};

}  // namespace Kestrel
