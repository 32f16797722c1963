// Components that move, scale, fade or scroll their node by a tween whose settings the screen supplies. A new tween
// does not stop one that is still running.
// The library offers these to games; this game uses only some of them.
#pragma once

#include "prelude.h"
#include "shared/palefern/view_ctrls.h"

namespace Engine {
class Group;
class ScrollView;
}  // namespace Engine

namespace Palefern {

class TweenableBaseUiRectCtrl : public BaseUiRectCtrl {
 public:
  float tweenDuration = 0.25f;
  Ease ease = Ease::OutQuint;
  Event<> onTweenStarted, onTweenInCompleted, onTweenOutCompleted, onTweenCompleted;

 protected:
  void OnCreate() override { uiRect = GetUiRect(); }
  virtual void OnTweenCompleted() { onTweenCompleted.Raise(); }
  virtual void OnTweenOutCompleted();
  virtual void OnTweenInCompleted();

  // Gives the tween this component's ease, and ends it with `completed` or else with OnTweenCompleted.
  void Run(const Tween& tween, Tween::Callback completed);
};

class TweenableUiRectCtrl : public TweenableBaseUiRectCtrl {
 public:
  Vec2 tweenPosTo{};

  void TweenAnchoredPositionIn();
  // Back to where the node was when it was created.
  void TweenAnchoredPositionOut();
  void TweenPos(Vec2 targetPos, Tween::Callback tweenCompleted = {});

 protected:
  void OnCreate() override;

  Vec2 startPos_{};
};

class TweenableUiRectScaleCtrl : public TweenableBaseUiRectCtrl {
 public:
  Vec2 tweenScaleTo{};
  bool scaleFromZero = false;
  int loops = 0;
  LoopType loopType = LoopType::Yoyo;

  void TweenScaleIn();
  // From the present scale back to the start scale.
  void TweenScaleOut();
  // From the start scale, whatever the present one.
  void TweenScale(Vec2 targetScale, Tween::Callback tweenCompleted = {});

 protected:
  void OnCreate() override;

  Vec2 startScale_{1, 1};
};

// Fades the Group of its node, which it adds if there is none.
class TweenableFadeGroupCtrl : public TweenableBaseUiRectCtrl {
 public:
  float transparent = 0, opaque = 1;

  void TweenAlphaIn();
  void TweenAlphaOut();
  void TweenAlpha(float endAlpha, Tween::Callback completed = {});
  void ResetAlpha();

 private:
  Group& AlphaGroup() const;
};

class TweenableScrollViewCtrl : public Component {
 public:
  Handle<ScrollView> scrollView;
  float tweenDuration = 0.25f;
  Ease ease = Ease::OutQuint;
  // For a one-off speed: cache the duration and the ease, change them, set this and tween.
  bool ResetToCachedOnTweenComplete = false;

  void CacheCurrentDuration() { cachedTweenDuration_ = tweenDuration; }
  void CacheCurrentEase() { cachedEase_ = ease; }
  void RestoreCachedDurationValue() { tweenDuration = cachedTweenDuration_; }
  void RestoreCachedEaseValue() { ease = cachedEase_; }

  // 0 is the left end and 1 the right.
  void SetHorizontalNormalizedPosition(float posX);
  void TweenHorizontal(float targetValue, Tween::Callback onComplete = {});

 private:
  Ease cachedEase_ = Ease::OutQuad;
  float cachedTweenDuration_ = 0.25f;
};

}  // namespace Palefern
