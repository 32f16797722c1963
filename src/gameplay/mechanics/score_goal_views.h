// How a score goal is shown: as a bar in the HUD that fills as the move's points land in it, and as an item of the
// start pop-up that names the score to reach and flies into the bar.
#pragma once

#include "gameplay/mechanics/goal_display.h"
#include "prelude.h"

namespace Engine {
class ParticleSystem;
}

namespace Kestrel {

class ScoreGoalHudCtrl : public Component {
 public:
  static constexpr const char* kHudTargetId = "score";

  Handle<Text> scoreText, goalText, goalReachedText;
  Handle<Node> progressBar;  // Grows from its left edge.
  float widthAtStart = 125, widthAtEnd = 705;
  Handle<Node> goalReachedCircle, goalTargetArea;
  Event<> onTweenUpdated, onTweenCompleted, onGoalReached;
  float duration = 0.5f;
  Handle<ParticleSystem> scoreLandedEffect;

  int scoreGoal = 0, displayedScore = 0, currentScore = 0, previousDisplayedScore = -1;

  void ShowScoreHud();
  void AddPoints(int points);
  // For a scene to wire to its controls or view events; no scene of this game does.
  void AnimateBarFromZeroToCurrentScore();
  Vec2 GetScoreRectPosition(const Node& relativeTo) const;
  void ShowGoalReachedVariants();
  void SetGoalText(int goal);
  void SetScoreText(int score);

 private:
  void SetBar(int score);
  void Step(int value);
  void Completed();

  Tween count_;
};

// The pop-up's item of a score goal: the score still to reach.
class ScoreHudItemViewCtrl : public GoalHudItemViewCtrl {
 protected:
  int GetCurrentGoalProgress() override;
  void SubscribeGoalEvents() override;
  void UnsubscribeGoalEvents() override;
  void SetTargetDataModel() override {}
  // The score to reach, as the bar and the end screens name it, also in a game continued with some of it scored.
  std::string CountText(int) const override { return WithThousands(CurrentGoalTarget()); }
};

}  // namespace Kestrel
