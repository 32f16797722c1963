/*
 * Turns pointer, toggle and interactability events into clips on a node's ClipPlayer, and counts
 * numbers on a text. The button tracks the press and raises events; its animation subscribes to
 * them in OnCreate and picks the clip, and a toggle's animation works in the same way. The value
 * label has one routine per count, and a value that arrives during the count redirects it through
 * the shared start, target and elapsed time.
 */
#include "kit/ui/animated_controls.h"

namespace Corvane::Ui {

void CorvaneButton::OnPointerDown(const Pointer& pointer) {
  Engine::Button::OnPointerDown(pointer);
  onPointerDown.Raise();
  pressed_ = true;
}

void CorvaneButton::OnPointerUp(const Pointer& pointer) {
  Engine::Button::OnPointerUp(pointer);
  // Raised before the flags are cleared, because ButtonAnimation's handler still asks whether the
  // finger had moved out. A release outside then plays nothing, as moving out has already played
  // the normal clip.
  onPointerUp.Raise();
  pressed_ = movedOut_ = false;
}

void CorvaneButton::OnPointerEnter(const Pointer& pointer) {
  Engine::Button::OnPointerEnter(pointer);
  SetMovedOut(false);
}

void CorvaneButton::OnPointerExit(const Pointer& pointer) {
  Engine::Button::OnPointerExit(pointer);
  SetMovedOut(true);
}

void CorvaneButton::SetMovedOut(bool movedOut) {
  // The flag changes only during a press on an interactable button, so plain hovering raises
  // nothing. After a press, exit, enter and exit raise true, false and true.
  if (pressed_ && IsInteractable() && std::exchange(movedOut_, movedOut) != movedOut)
    onFingerMoveOutWhilePressed.Raise(movedOut);
}

void CorvaneButton::OnDisable() {
  Engine::Button::OnDisable();
  pressed_ = movedOut_ = false;
  onClearState.Raise();
}

void BaseControlAnimation::OnCreate() {
  animationComponent_ = GetNode().GetOrAdd<ClipPlayer>();
  for (const Clip* clip : {&activeStateAnimation, &normalStateAnimation, &disabledAnimation, &enabledAnimation})
    if (!clip->name.empty() && !animationComponent_->HasClip(clip->name)) animationComponent_->AddClip(*clip);
}

void BaseControlAnimation::OnEnable() {
  if (initialized_) SetupInitialState();
}

void BaseControlAnimation::OnStart() {
  SetupInitialState();
  initialized_ = true;
}

void BaseControlAnimation::PlayClip(const Clip& clip) const {
  if (!clip.name.empty()) animationComponent_->Play(clip.name);
}

void BaseControlAnimation::Pose(const Clip& state, const Control& control) const {
  for (const Clip* clip : {&state, control.interactable ? &enabledAnimation : &disabledAnimation})
    if (!clip->name.empty()) animationComponent_->Sample(clip->name, 1);
}

Routine BaseControlAnimation::WaitAndCheckInteractable(Handle<Control> control, float seconds) {
  co_await Seconds(seconds);
  PlayClip(control->interactable ? enabledAnimation : disabledAnimation);
}

void ButtonAnimation::OnCreate() {
  BaseControlAnimation::OnCreate();
  button_ = GetNode().Get<CorvaneButton>();
  button_->onClearState.Subscribe(*this, &ButtonAnimation::SetupInitialState);
  // The wait is as long as the active clip, so that a press which disables the button is seen
  // before the disabled clip replaces it.
  button_->onSetInteractable.Subscribe(*this,
                                       [this] { WaitAndCheckInteractable(button_, activeStateAnimation.length); });
  button_->onFingerMoveOutWhilePressed.Subscribe(
      *this, [this](bool out) { PlayClip(out ? normalStateAnimation : activeStateAnimation); });
  button_->onPointerDown.Subscribe(*this, [this] {
    if (button_->IsInteractable()) PlayClip(activeStateAnimation);
  });
  button_->onPointerUp.Subscribe(*this, [this] {
    if (button_->IsInteractable() && !button_->FingerMovedOutWhilePressed()) PlayClip(normalStateAnimation);
  });
}

void ToggleAnimation::OnCreate() {
  BaseControlAnimation::OnCreate();
  toggle_ = GetNode().Get<CorvaneToggle>();
  toggle_->OnValueChanged.Subscribe(*this, [this] { PlayClip(StateClip()); });
  toggle_->onSetInteractable.Subscribe(*this, [this] { WaitAndCheckInteractable(toggle_, StateClip().length + 0.1f); });
}

void CorvaneValueNotificationLabel::ShowValue(std::int64_t value) {
  if (value == 0) return;
  label->color = value > 0 ? positiveColour : negativeColour;
  label->text = fmt::format("{:+}", value);
  PlayAnimation(openAnimation);
}

void CorvaneValueNotificationLabel::PlayAnimation(const Clip& clip) {
  if (clip.name.empty()) return;
  ClipPlayer& player = GetNode().GetOrAdd<ClipPlayer>();
  if (!player.HasClip(clip.name)) player.AddClip(clip);
  player.Play(clip.name);
}

void CorvaneValueLabel::SetValue(std::int64_t value, bool animate) {
  targetValue_ = value;
  startingValue_ = currentValue_;
  if (!animate || !GetNode().IsActive()) return Show(value);
  // With 100 shown, 150 notifies +50. If 170 comes when the count is at 125, the running routine
  // goes on from 125 with its time reset, but the notification says +70, since initialValue_ is
  // still 100.
  if (!isUpdating_) initialValue_ = startingValue_;
  if (notificationLabel) notificationLabel->ShowValue(targetValue_ - initialValue_);
  elapsedTime_ = 0;
  if (!isUpdating_) UpdateValue();
}

void CorvaneValueLabel::OnEnable() {
  StopRoutines();
  // A count that was cut off jumps to its target. Clearing the flag lets the next animated value
  // start a routine again.
  if (std::exchange(isUpdating_, false)) Show(targetValue_);
}

Routine CorvaneValueLabel::UpdateValue() {
  isUpdating_ = true;
  // A duration of 0 skips the loop, and with it the division. Halfway from 0 to 5 the label shows
  // 2, and halfway from 10 to 5 it shows 7, because floor takes -2.5 to -3.
  for (; elapsedTime_ < duration; co_await NextFrame()) {
    const double share = elapsedTime_ / duration;
    Show(startingValue_ + static_cast<std::int64_t>(std::floor(share * (targetValue_ - startingValue_))));
    elapsedTime_ += Time::Get().delta;
  }
  if (notificationLabel) notificationLabel->HideValue();
  co_await NextFrame();
  isUpdating_ = false;
  Show(targetValue_);
}

void CorvaneValueLabel::Show(std::int64_t value) {
  currentValue_ = value;
  const std::int64_t previous = std::exchange(previousValue_, value);
  if (previous == value) return;
  std::string text = useCommaSeparatorFormat ? WithThousands(value) : ToText(value);
  if (monospaceFont) {
    const auto tag = [](float width) { return "<mspace=" + ToText(width) + "em>"; };
    // For 1,234 the digit width is set before the 1, the comma's own width before the comma, and
    // the digit width again before 234.
    text = tag(monospaceWidth) + Replace(text, ",", tag(commaSeparatorMonospaceWidth) + "," + tag(monospaceWidth));
  }
  Handle(GetNode().Get<Engine::Text>())->text = std::move(text);
  if (previous != kNothingShown) onValueChanged.Raise();
}

void AnimatorEventEmitter::OnEnable() {
  if (!Animator) Animator = GetNode().Get<ClipPlayer>();
  Listen(this, Animator->OnEntered, [this](const std::string& name) { OnStateEntered.Raise(StringToHash(name)); });
  Listen(this, Animator->OnExited, [this](const std::string& name) { OnStateExited.Raise(StringToHash(name)); });
}

}  // namespace Corvane::Ui
