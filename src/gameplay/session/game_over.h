// The displays of a game that has ended: the "no space left" banner of a lost one and the goals of a lost level. In
// classic the banner leads on into the end-of-game flow.
#pragma once

#include "gameplay/scoring/top_score.h"
#include "prelude.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {

class LoadSceneCtrl;

// The end-of-game flow, seen from the game: it runs above it, and starts by itself on the state "game-success".
struct IGameEndStateTracker {
  static constexpr const char* GameSuccessState = "game-success";

  virtual ~IGameEndStateTracker() = default;
  // For a lost game. Only classic has a flow for that; in any other mode the answer is false.
  virtual bool TryLaunchEndGameSequence() = 0;
};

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

// The results of a lost game, with the celebration of the best score that it beat, for a scene to call; no scene of
// this game places one.
class GameResultsCtrl : public Component, public TopScoreCelebration {
 public:
  Handle<NoSpaceLeftCtrl> noSpaceLeftCtrl;

  void HandleGameResults();
  void EnableVfxForScoreType(ScoreTypes type) { EnableVfx(type, GetNode()); }

 private:
  void OnCreate() override { HideAllVfx(GetNode()); }
};

// Shows the containers that the level's goals call for, and raises the event of the last. False when it has no goal.
bool ShowGoals(const Handle<Node>& score, const Event<>& onScore, const Handle<Node>& general,
               const Event<>& onGeneral);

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

}  // namespace Kestrel
