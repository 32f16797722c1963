/*
 * Runs the score bar on three numbers: currentScore is what was earned, displayedScore what the
 * bar has counted up to, and scoreGoal where the count stops. ShowScoreHud sets them and has to
 * run before points are added. AddPoints raises currentScore and starts a tween, whose values pass
 * through Step and whose end passes through Completed. The pop-up's item keeps no score of its own
 * and refreshes when the score changes.
 */
#include "gameplay/mechanics/score_goal_views.h"

#include "engine/ui/particles.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/mechanics/level_goals.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/scoring/score_state.h"
#include "shared/shell/event_hubs.h"

namespace Kestrel {

void ScoreGoalHudCtrl::ShowScoreHud() {
  GetNode().SetActive(true);
  if (goalReachedCircle) goalReachedCircle->SetActive(false);
  displayedScore = currentScore = ScoreState::GetCurrentScore();
  scoreGoal = JourneyLevel::Get().ScoreGoal();
  SetBar(displayedScore);
  SetGoalText(scoreGoal);
  if (UiManager* ui = UiManager::Instance(); ui && goalTargetArea)
    ui->AddHudTargetRectTransform(kHudTargetId, *goalTargetArea);
  // A game continued at its goal shows it met.
  if (displayedScore >= scoreGoal) ShowGoalReachedVariants();
}

void ScoreGoalHudCtrl::SetBar(int score) {
  // A goal of 0 or less is met from the start.
  const float fraction = scoreGoal > 0 ? std::clamp(static_cast<float>(score) / scoreGoal, 0.f, 1.f) : 1.f;
  // With the default widths, 50 points of 100 give 125 + 580 * 0.5 = 415.
  if (progressBar) progressBar->size.x = widthAtStart + (widthAtEnd - widthAtStart) * fraction;
  SetScoreText(score);
}

void ScoreGoalHudCtrl::AddPoints(int points) {
  currentScore += points;
  // The new count starts from displayedScore, so points that land during a count carry on from
  // where the bar stands.
  count_.Kill();
  const int end = std::min(currentScore, scoreGoal);
  count_ = Tweens::Value<float>(*this, displayedScore, end, duration, [this](float value) {
             Step(RoundToInt(value));
           }).OnComplete(*this, [this] { Completed(); });
  if (scoreLandedEffect) scoreLandedEffect->Play();
}

void ScoreGoalHudCtrl::Step(int value) {
  // Keeps the count from running back: a game continued at 120 of 100 counts towards 100, and the
  // shown 120 stays.
  if (value <= displayedScore || value > currentScore) return;
  previousDisplayedScore = displayedScore;
  displayedScore = value;
  SetBar(std::clamp(displayedScore, 0, std::min(currentScore, scoreGoal)));
  onTweenUpdated.Raise();
}

void ScoreGoalHudCtrl::Completed() {
  onTweenCompleted.Raise();
  // Checked after each count, so points that land once the goal is met can raise onGoalReached
  // again.
  if (displayedScore >= scoreGoal) {
    ShowGoalReachedVariants();
    onGoalReached.Raise();
  }
}

void ScoreGoalHudCtrl::AnimateBarFromZeroToCurrentScore() {
  // AddPoints adds to currentScore, so without this reset the total would be counted twice.
  currentScore = displayedScore = 0;
  SetBar(0);
  AddPoints(ScoreState::GetCurrentScore());
}

Vec2 ScoreGoalHudCtrl::GetScoreRectPosition(const Node& relativeTo) const {
  const Node& area = goalTargetArea ? *goalTargetArea : GetNode();
  return relativeTo.WorldToLocal(area.WorldPosition());
}

void ScoreGoalHudCtrl::ShowGoalReachedVariants() {
  if (goalReachedCircle) goalReachedCircle->SetActive(true);
  if (goalReachedText) goalReachedText->GetNode().SetActive(true);
}

void ScoreGoalHudCtrl::SetGoalText(int goal) {
  if (goalText) goalText->text = WithThousands(goal);
}

void ScoreGoalHudCtrl::SetScoreText(int score) {
  if (scoreText) scoreText->text = WithThousands(score);
}

int ScoreHudItemViewCtrl::GetCurrentGoalProgress() { return JourneyGoalProgress(); }

void ScoreHudItemViewCtrl::SubscribeGoalEvents() {
  // The item itself is the key of the subscription, by which UnsubscribeGoalEvents removes it.
  ScoreEvents::Get().CurrentScoreChanged.Subscribe(*this, [this] { RefreshProgress(); });
}

void ScoreHudItemViewCtrl::UnsubscribeGoalEvents() { ScoreEvents::Get().CurrentScoreChanged.Unsubscribe(*this); }

}  // namespace Kestrel
