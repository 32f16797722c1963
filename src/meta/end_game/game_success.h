// The journey's side of a won level outside the end-of-game flow: a screen of its own, and the award colours of the
// results banner.
#pragma once

#include "prelude.h"

namespace Kestrel {

class LoadSceneCtrl;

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

}  // namespace Kestrel
