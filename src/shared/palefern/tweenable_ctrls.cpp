/*
 * Animates a node's position, scale or alpha, or the position of a scroll view. The In and Out
 * methods raise onTweenStarted, build a tween and hand it to Run, which sets the ease and the
 * ending. Their endings raise the general completion event and then the one for the direction. The
 * scroll control stands apart: it has no such events and sets up its own tween.
 */
#include "shared/palefern/tweenable_ctrls.h"

#include "engine/ui/group.h"
#include "engine/ui/scroll_view.h"

namespace Palefern {

void TweenableBaseUiRectCtrl::OnTweenOutCompleted() {
  onTweenCompleted.Raise();
  onTweenOutCompleted.Raise();
}

void TweenableBaseUiRectCtrl::OnTweenInCompleted() {
  onTweenCompleted.Raise();
  onTweenInCompleted.Raise();
}

// An empty callback falls back to OnTweenCompleted, which raises the general event alone. A caller
// of TweenPos, TweenScale or TweenAlpha who passes a callback therefore gets that callback in
// place of the events.
void TweenableBaseUiRectCtrl::Run(const Tween& tween, Tween::Callback completed) {
  tween.SetEase(ease).OnComplete(*this, completed ? std::move(completed) : [this] { OnTweenCompleted(); });
}

void TweenableUiRectCtrl::OnCreate() {
  TweenableBaseUiRectCtrl::OnCreate();
  // Out returns here, so a node moved before its creation step takes that place as its home.
  startPos_ = GetUiRect().position;
}

void TweenableUiRectCtrl::TweenAnchoredPositionIn() {
  onTweenStarted.Raise();
  TweenPos(tweenPosTo, [this] { OnTweenInCompleted(); });
}

void TweenableUiRectCtrl::TweenAnchoredPositionOut() {
  onTweenStarted.Raise();
  TweenPos(startPos_, [this] { OnTweenOutCompleted(); });
}

void TweenableUiRectCtrl::TweenPos(Vec2 targetPos, Tween::Callback tweenCompleted) {
  Node& node = GetUiRect();
  // Starts from the present position, so a call made halfway carries on from there without a jump.
  Run(Tweens::Move(node, targetPos, tweenDuration).From(node.position), std::move(tweenCompleted));
}

void TweenableUiRectScaleCtrl::OnCreate() {
  TweenableBaseUiRectCtrl::OnCreate();
  // Read once at creation: later changes of scaleFromZero or of the node's scale do not alter
  // where TweenScaleIn begins and TweenScaleOut ends.
  startScale_ = scaleFromZero ? Vec2() : GetUiRect().scale;
}

void TweenableUiRectScaleCtrl::TweenScaleIn() {
  onTweenStarted.Raise();
  TweenScale(tweenScaleTo, [this] { OnTweenInCompleted(); });
}

void TweenableUiRectScaleCtrl::TweenScaleOut() {
  onTweenStarted.Raise();
  // Goes to Run directly because TweenScale would first jump to the start scale, which is the goal
  // here, and would apply the loops.
  Run(Tweens::Scale(GetUiRect(), startScale_, tweenDuration), [this] { OnTweenOutCompleted(); });
}

void TweenableUiRectScaleCtrl::TweenScale(Vec2 targetScale, Tween::Callback tweenCompleted) {
  Run(Tweens::Scale(GetUiRect(), targetScale, tweenDuration).From(startScale_).SetLoops(loops, loopType),
      std::move(tweenCompleted));
}

Group& TweenableFadeGroupCtrl::AlphaGroup() const { return GetUiRect().GetOrAdd<Group>(); }

void TweenableFadeGroupCtrl::TweenAlphaIn() {
  onTweenStarted.Raise();
  // TweenAlpha starts from the group's present alpha, so the starting value must be set before it.
  // A fade in called at alpha 0.6 thus begins again from `transparent`.
  AlphaGroup().alpha = transparent;
  TweenAlpha(opaque, [this] { OnTweenInCompleted(); });
}

void TweenableFadeGroupCtrl::TweenAlphaOut() {
  onTweenStarted.Raise();
  AlphaGroup().alpha = opaque;
  TweenAlpha(transparent, [this] { OnTweenOutCompleted(); });
}

void TweenableFadeGroupCtrl::TweenAlpha(float endAlpha, Tween::Callback completed) {
  Group& group = AlphaGroup();
  Run(Tweens::Fade(group, endAlpha, tweenDuration).From(group.alpha), std::move(completed));
}

void TweenableFadeGroupCtrl::ResetAlpha() { AlphaGroup().alpha = opaque; }

void TweenableScrollViewCtrl::SetHorizontalNormalizedPosition(float posX) { scrollView->SetHorizontalPosition(posX); }

void TweenableScrollViewCtrl::TweenHorizontal(float targetValue, Tween::Callback onComplete) {
  const auto scroll = [this](float x) { SetHorizontalNormalizedPosition(x); };
  const auto restore = [this] {
    // Clearing the flag while reading it limits the restoring to one tween; later ones keep
    // whatever settings they find.
    if (!std::exchange(ResetToCachedOnTweenComplete, false)) return;
    RestoreCachedEaseValue();
    RestoreCachedDurationValue();
  };
  Tweens::Value(*this, scrollView->NormalizedPosition().x, targetValue, tweenDuration, scroll)
      .SetEase(ease)
      .OnComplete(*this, restore)
      .OnComplete(*this, std::move(onComplete));
}

}  // namespace Palefern
