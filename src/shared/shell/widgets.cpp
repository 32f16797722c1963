/*
 * Animates small pieces of screens, such as numbers, progress bars and icons. ProgressBarCtrl
 * keeps the amount reached apart from the amount displayed, and a tween moves the second towards
 * the first while bar and text follow. The icon animations hold on to their tweens so that a new
 * one can replace the old, and they go back to a stored start position.
 */
#include "shared/shell/widgets.h"

namespace Kestrel {
// One swing takes 2π / frequency, so a frequency of 2 repeats about every 3.14 units of time.
float Wave(float amplitude, float frequency) { return amplitude * std::sin(Time::Get().now * frequency); }

void TextIntValueLerp::Setup(int startValue, int endValue) {
  startValue_ = startValue;
  endValue_ = endValue;
}

void TextIntValueLerp::Update() {
  // Writes only when value changes, so new ends from Setup appear at its next change. From 10 to
  // 20, a value of 0.57 gives 15.7 and shows 15.
  if (std::exchange(previousValue_, value) != value)
    text->text = ToText(TruncateToInt(Lerp<float>(startValue_, endValue_, value)));
}

float ProgressBarCtrl::GetWidthForAmount(float amount) const {
  // With widths of 20 and 220 and a target of 10, an amount of 4 is 0.4 of the way, a width of
  // 100.
  return Lerp(widthAtStart, widthAtEnd, InverseLerp(0, targetAmount_, amount));
}

void ProgressBarCtrl::SetProgressTextEnabled(bool enabled) {
  progressTextEnabled = enabled;
  if (!progressText) return;
  progressText->text.clear();
  progressText->GetNode().SetActive(enabled);
  RefreshText();
}

void ProgressBarCtrl::SetTargetAmount(int amount) {
  targetAmount_ = amount;
  RefreshText();
}

void ProgressBarCtrl::SetCurrentAmount(int amount) {
  currentAmount_ = amount;
  displayedAmount_ = previousDisplayedAmount_ = amount;
  Show(amount);
}

void ProgressBarCtrl::AddProgress(int amount) {
  // The total jumps at once while the tween starts from what is displayed: adding 2 to 5 with 3 on
  // show runs from 3 to 7.
  currentAmount_ += amount;
  progressBarTween_.Kill();
  progressBarTween_ = Tweens::To(*this, displayedAmount_, currentAmount_, duration)
                          .OnUpdate(*this, [this] { OnTweenUpdated(); })
                          .OnComplete(*this, [this] { OnTweenCompleted(); });
}

void ProgressBarCtrl::AnimateBarFromZeroToValue(int amount) {
  SetCurrentAmount(0);
  AddProgress(amount);
}

void ProgressBarCtrl::Show(float amount) {
  // Adds the difference, so the rectangle reaches the wanted width even where size.x isn't itself
  // that width: 100 wanted from 120 takes off 20.
  if (progressBar) progressBar->size.x += GetWidthForAmount(amount) - progressBar->RectSize().x;
  RefreshText();
}

void ProgressBarCtrl::RefreshText() {
  if (progressTextEnabled && progressText)
    progressText->text = fmt::format("{}/{}", TruncateToInt(displayedAmount_), targetAmount_);
}

void ProgressBarCtrl::OnTweenUpdated() {
  // A step back or past the total is neither drawn nor announced, so an ease that overshoots
  // doesn't show.
  if (displayedAmount_ <= previousDisplayedAmount_ || displayedAmount_ > currentAmount_) return;
  Show(previousDisplayedAmount_ = displayedAmount_);
  onTweenUpdated.Raise();
}

void ProgressBarCtrl::OnTweenCompleted() {
  onTweenCompleted.Raise();
  RefreshText();
  if (displayedAmount_ >= targetAmount_) onTargetReached.Raise();
}

Tween ButtonIconAnimationCtrl::IconSequence(float duration, Vec2 position, float shadowScale, Ease ease) const {
  return Tweens::Sequence(*this)
      .Append(Tweens::Move(GetUiRect(), position, duration).SetEase(ease))
      .Join(Tweens::Scale(*shadowRectTransform, shadowScale, duration).SetEase(ease));
}

void ButtonIconAnimationCtrl::OnEnable() {
  idleSequence_.Kill();
  if (playIdleAnimation)
    idleSequence_ = IconSequence(idleDuration, targetIdlePosition, idleShadowScale, idleEase)
                        .SetLoops(kLoopForever, LoopType::Yoyo);
}

void ButtonIconAnimationCtrl::OnDisable() {
  idleSequence_.Kill();
  clickSequence_.Kill();
}

void ButtonIconAnimationCtrl::SetIconActive(bool active) {
  active ? OnEnable() : OnDisable();
  isActive_ = active;
}

void ButtonIconAnimationCtrl::OnPointerDown() {
  if (!playClickedAnimation || !isActive_) return;
  // Paused, not killed, because Release restarts it.
  idleSequence_.Pause();
  clickSequence_.Kill();
  clickSequence_ = IconSequence(clickedDuration, targetClickedPosition, clickedShadowScale, pointerDownEase);
}

void ButtonIconAnimationCtrl::OnPointerUp() {
  if (!playClickedAnimation || !isActive_) return;
  // On a quick tap the press finishes before the icon goes back.
  if (clickSequence_.IsPlaying())
    clickSequence_.OnComplete(*this, [this] { Release(); });
  else
    Release();
}

void ButtonIconAnimationCtrl::Release() {
  clickSequence_ =
      IconSequence(clickedDuration, startPos_, 1, pointerUpEase).OnComplete(*this, [this] { idleSequence_.Restart(); });
}

void SimpleIconAnimationCtrl::Play(std::function<void()> onComplete) {
  Sequence.Kill();
  // Both moves aim at places reckoned from startPos_, so replaying midway doesn't make the icon
  // drift.
  Sequence = Tweens::Sequence(*this)
                 .Append(Tweens::Move(GetUiRect(), startPos_ + offset, inDuration).SetEase(inEase))
                 .AppendInterval(midDelay)
                 .Append(Tweens::Move(GetUiRect(), startPos_, outDuration).SetEase(outEase));
  if (onComplete) Sequence.OnComplete(*this, std::move(onComplete));
}

void CosSinMovementCtrl::OnStart() {
  originalLocalPosition_ = GetNode().LocalPosition();
  isActive_ = activeOnStart;
}

void CosSinMovementCtrl::Update() {
  if (!isActive_) return;
  // Reckoned from the position at start, so the offsets don't add up from frame to frame.
  GetNode().SetLocalPosition(originalLocalPosition_ + Vec2(cosEnabled ? Wave(cosModifier, cosFrequency) : 0,
                                                           sinEnabled ? Wave(sinModifier, sinFrequency) : 0));
}

void AccordionCtrl::OnCreate() {
  if (btnAccordionHeader)
    btnAccordionHeader->OnClick(*this, [this] { accordionContent->SetActive(!accordionContent->IsActive()); });
}

void PlaceObjectOnLastDigit::PositionAtLastDigit() {
  if (!targetText) return;
  // For "125" the index is 2; the max keeps it at 0 for an empty text.
  GetNode().position = {targetText->CharacterRect(std::max(targetText->CharacterCount() - 1, 0)).min.x + offset, 0};
}

}  // namespace Kestrel
