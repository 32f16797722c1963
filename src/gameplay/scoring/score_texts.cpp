/*
 * Writes scores into labels, at once through Show or by counting through TweenValue. Score labels
 * start counting when their event comes, the end-of-game label when StartTicker is called.
 */
#include "gameplay/scoring/score_texts.h"

#include "gameplay/scoring/score_state.h"

namespace Kestrel {

void BaseScoreTextCtrl::OnCreate() {
  if (!txt) Reset();
}

void BaseScoreTextCtrl::SetTextValue(std::string_view value) {
  // Text that doesn't parse as a number is shown unchanged.
  const std::optional<int> number = ParseInt(value);
  TweenableTextLabelCtrl::SetTextValue(number ? WithThousands(*number) : value);
}

void BaseScoreTextCtrl::Show(int score) {
  // A count still running would overwrite the score set here, so it is ended first.
  tween_.Kill();
  currentValue = targetValue = score;
  SetTextValue(ToText(score));
}

void ScoreTextCtrl::OnEnable() { Listen(this, ScoreEvents::Get().CurrentScoreChanged, &ScoreTextCtrl::CountToScore); }

void ScoreTextCtrl::OnStart() { Show(ScoreState::GetCurrentScore()); }

void ScoreTextCtrl::CountToScore() { TweenValue(ScoreState::GetCurrentScore()); }

void ScoreTextComboCtrl::OnEnable() {
  Listen(this, ScoreEvents::Get().CurrentScoreChangedHudUpdate, &ScoreTextComboCtrl::CountToScore);
}

void EndGameScoreTickerTextCtrl::StartTicker() { TweenValue(ScoreState::GetCurrentScore()); }

// A screen may start the ticker in the very frame in which it appears.
void EndGameScoreTickerTextCtrl::OnStart() { SetTextValue(ToText(currentValue)); }

void EndGameScoreTickerTextCtrl::OnTweenUpdated() {
  BaseScoreTextCtrl::OnTweenUpdated();
  const double now = Time::Get().now;
  // A tick needs both a new value and enough time since the last one. The time starts at minus
  // infinity, so the first change is never held back.
  if (currentValue == lastTickedValue_ || now - lastTickTime_ < minTimeBetweenTicks) return;
  lastTickedValue_ = currentValue;
  lastTickTime_ = now;
  onTick.Raise();
}

void EndGameScoreTickerTextCtrl::OnTweenCompleted() {
  BaseScoreTextCtrl::OnTweenCompleted();
  onCompleted.Raise();
}

}  // namespace Kestrel
