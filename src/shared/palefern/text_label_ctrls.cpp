/*
 * Puts a number behind a prefix in a text and moves it towards a target. TweenValue animates
 * currentValue and sends each step through OnTweenUpdated to ShowStep, whereas Update goes there
 * straight from the slider when shouldTween is off.
 */
#include "shared/palefern/text_label_ctrls.h"

#include "engine/ui/text.h"

namespace Palefern {
namespace {

// In double precision: a float cannot tell large scores apart.
int Between(int from, int to, float fraction) { return RoundToInt(LerpUnclamped<double>(from, to, fraction)); }

}  // namespace

void BaseTextLabelCtrl::Reset() { txt = GetNode().Get<Text>(); }

void BaseTextLabelCtrl::SetTextValue(std::string_view value) {
  if (txt) txt->text.assign(prepend).append(value);
}

void TweenableTextLabelCtrl::TweenValue(int tweenTargetValue) {
  targetValue = tweenTargetValue;
  // Two live tweens would both write currentValue.
  tween_.Kill();
  const auto count = [this, from = currentValue, to = targetValue](float fraction) {
    currentValue = Between(from, to, fraction);
    OnTweenUpdated();
  };
  tween_ = Tweens::Value(*this, 0.f, 1, tweenDuration, count).SetEase(ease);
  tween_.OnComplete(*this, [this] { OnTweenCompleted(); });
}

void TweenableTextLabelCtrl::Update() {
  // Leaves currentValue as it is: from 100 to 200, a slider at 0.25 shows 125.
  if (!shouldTween && useLerpSlider) ShowStep(Between(currentValue, targetValue, Clamp01(lerpSlider)));
}

void TweenableTextLabelCtrl::ShowStep(int value) {
  SetTextValue(std::to_string(value));
  // The exchange stores the number while comparing it, so a repeat raises nothing.
  if (value != std::exchange(previousValue_, value)) onTweenValueUpdated.Raise();
}

}  // namespace Palefern
