// Small reusable behaviours for screens: counting texts and bars, and icons that move.
// The shell offers all of these to screens; this game's screens use only some of them.
#pragma once

#include "prelude.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {

// The swing of the wobbling widgets: a sine of the running time.
float Wave(float amplitude, float frequency);

// Shows the whole number that lies `value` of the way from one number to the other.
class TextIntValueLerp : public Component {
 public:
  float value = 0;
  Handle<Text> text;

  void Setup(int startValue, int endValue);

 protected:
  void Update() override;

 private:
  float previousValue_ = 0;
  int startValue_ = 0, endValue_ = 0;
};

class ProgressBarCtrl : public Component {
 public:
  Handle<Node> progressBar;
  Handle<Text> progressText;
  float widthAtStart = 0, widthAtEnd = 0;
  bool progressTextEnabled = false;
  float duration = 0;
  Event<> onTweenUpdated, onTweenCompleted, onTargetReached;

  // Where the bar is heading, which it may not yet show.
  int CurrentAmount() const { return currentAmount_; }
  int TargetAmount() const { return targetAmount_; }
  float GetWidthForAmount(float amount) const;

  void SetProgressTextEnabled(bool enabled);
  void SetTargetAmount(int amount);
  // Shows it at once, without stopping a running tween.
  void SetCurrentAmount(int amount);
  void AddProgress(int amount);
  void AnimateBarFromZeroToValue(int amount);

 protected:
  void OnCreate() override { SetProgressTextEnabled(progressTextEnabled); }

 private:
  void Show(float amount);
  void RefreshText();
  void OnTweenUpdated();
  void OnTweenCompleted();

  int currentAmount_ = 0, targetAmount_ = 0;
  float displayedAmount_ = 0, previousDisplayedAmount_ = 0;
  Tween progressBarTween_;
};

// An icon that bobs over its shadow, and dips while its button is held.
class ButtonIconAnimationCtrl : public Palefern::BaseUiRectCtrl {
 public:
  Handle<Node> shadowRectTransform;
  bool playIdleAnimation = false, playClickedAnimation = false;
  float idleDuration = 1, clickedDuration = 1;
  Vec2 targetIdlePosition{}, targetClickedPosition{};
  float idleShadowScale = 0.5f, clickedShadowScale = 0.5f;
  Ease idleEase = Ease::OutQuad, pointerDownEase = Ease::OutQuad, pointerUpEase = Ease::OutQuad;

  void SetIconActive(bool active);
  // For the button's OnPressed and OnReleased.
  void OnPointerDown();
  void OnPointerUp();

 protected:
  void OnCreate() override { startPos_ = GetUiRect().position; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  Tween IconSequence(float duration, Vec2 position, float shadowScale, Ease ease) const;
  void Release();

  Vec2 startPos_{};
  Tween idleSequence_, clickSequence_;
  bool isActive_ = true;
};

// Nudges an icon aside and back.
class SimpleIconAnimationCtrl : public Palefern::BaseUiRectCtrl {
 public:
  Vec2 offset{};
  float inDuration = 1, midDelay = 0, outDuration = 1;
  Ease inEase = Ease::OutQuad, outEase = Ease::OutQuad;
  Tween Sequence;

  void Play(std::function<void()> onComplete = {});

 protected:
  void OnStart() override { startPos_ = GetUiRect().position; }
  void OnDisable() override { Sequence.Kill(); }

 private:
  Vec2 startPos_{};
};

// Wobbles about the place where it started. Both axes follow a sine; "cos" is the horizontal one.
class CosSinMovementCtrl : public Component {
 public:
  bool activeOnStart = true, cosEnabled = true, sinEnabled = true;
  float cosModifier = 0, cosFrequency = 0, sinModifier = 0, sinFrequency = 0;

  void SetActive(bool active) { isActive_ = active; }

 protected:
  void OnStart() override;
  void Update() override;

 private:
  Vec2 originalLocalPosition_{};
  bool isActive_ = false;
};

class AccordionCtrl : public Component {
 public:
  Handle<Button> btnAccordionHeader;
  Handle<Node> accordionContent;

 protected:
  void OnCreate() override;
};

struct PlaceObjectOnLastDigit : Component {
  void PositionAtLastDigit();

  Handle<Text> targetText;
  int offset = 15;
};

}  // namespace Kestrel
