// The bases of the score and level labels: a text with a prefix, and one whose number counts towards a new value.
#pragma once

#include "prelude.h"

namespace Engine {
class Text;
}

namespace Palefern {

class BaseTextLabelCtrl : public Component {
 public:
  Handle<Text> txt;
  std::string prepend;

  // Takes the text of its own node as the label.
  virtual void Reset();
  virtual void SetTextValue(std::string_view value);
};

class TweenableTextLabelCtrl : public BaseTextLabelCtrl {
 public:
  int currentValue = 0, targetValue = 0;
  bool shouldTween = false;
  float tweenDuration = 0.5f;
  Ease ease = Ease::OutQuint;
  // Without `shouldTween`, an animation can move the shown number from the current to the target value by hand.
  bool useLerpSlider = false;
  float lerpSlider = 0;
  // Once for each new number shown.
  Event<> onTweenValueUpdated;

  void SetTargetValue(int tweenTargetValue) { targetValue = tweenTargetValue; }
  // Counts on from wherever a running count has got to.
  void TweenValue(int tweenTargetValue);

 protected:
  void Update() override;
  virtual void OnTweenUpdated() { ShowStep(currentValue); }
  virtual void OnTweenCompleted() { SetTextValue(std::to_string(targetValue)); }

  Tween tween_;

 private:
  void ShowStep(int value);

  int previousValue_ = 0;
};

}  // namespace Palefern
