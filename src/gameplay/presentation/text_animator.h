// Animates a text character by character, by rewriting it as rich text each frame: every character gets its own size,
// height and colour from curves, read at that character's own time.
#pragma once

#include "prelude.h"

namespace Kestrel {

// Which characters start first.
enum class TextAnimationDirection { Left, Right, CenterOut, EndsIn };

class TextAnimatorCtrl : public Component {
 public:
  Handle<Text> tmpText;
  std::string textString;  // A key of the text table.
  TextAnimationDirection animationDirection = TextAnimationDirection::Left;
  float animationDuration = 1;
  float perCharacterDuration = 0.25f;  // As a share of the whole.
  bool animateSize = false, animateHeight = false, animateSpacing = false, animateColour = false;
  Curve sizeCurve, heightCurve;  // A factor, and ems.
  Curve spacingCurve;            // Of the whole text, over the whole animation.
  Gradient gradient;
  Event<> onAnimationStarted, onAnimationCompleted;

  // For authoring: shows the text at that time, every frame. Starting switches it off.
  bool useScrubSlider = false;
  float scrubTime = 0, scrubTimeOnStart = 0;

  void Play();
  void CacheBaseText() { baseText_ = textString.empty() ? "" : Term(textString); }
  // The rich text at that share of the animation.
  std::string AnimateText(float t) const;
  int GetStartForDirection(int stringLength, int characterPosition) const;

 protected:
  void OnStart() override;
  void Update() override;

 private:
  Routine PlayRoutine();
  void Show(float t);
  std::string TagCharacter(std::string character, int stringLength, int characterPosition, float t) const;

  std::string baseText_;
  Routine playing_;
};

}  // namespace Kestrel
