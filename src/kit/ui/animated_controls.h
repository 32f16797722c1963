// Buttons and toggles whose look is four clips on their node's ClipPlayer, labels that count, and what reports a
// player's clips.
// The kit offers this to games; this game does not use it.
#pragma once

#include "engine/anim/clip.h"
#include "engine/ui/controls.h"
#include "prelude.h"

namespace Corvane::Ui {

// A control that reports each change of its interactability, and the first time that it is interactable.
template <class Base>
class ReportsInteractable : public Base {
 public:
  Event<bool> onSetInteractable;

 protected:
  void Update() override {
    const bool now = this->IsInteractable();
    if (std::exchange(previouslyEnabled_, now) != now) onSetInteractable.Raise(now);
  }

 private:
  std::optional<bool> previouslyEnabled_;
};

using CorvaneToggle = ReportsInteractable<Engine::Toggle>;

class CorvaneButton : public ReportsInteractable<Engine::Button> {
 public:
  Event<> onPointerDown, onPointerUp, onClearState;
  Event<bool> onFingerMoveOutWhilePressed;  // False when it is back.

  bool FingerMovedOutWhilePressed() const { return movedOut_; }

  void OnPointerDown(const Pointer& pointer) override;
  void OnPointerUp(const Pointer& pointer) override;
  void OnPointerEnter(const Pointer& pointer) override;
  void OnPointerExit(const Pointer& pointer) override;

 protected:
  void OnDisable() override;

 private:
  void SetMovedOut(bool movedOut);

  bool pressed_ = false, movedOut_ = false;
};

class BaseControlAnimation : public Component {
 public:
  // Each needs a name of its own; one without is left out.
  Clip activeStateAnimation, normalStateAnimation, disabledAnimation, enabledAnimation;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  // Shows the present look at once.
  virtual void SetupInitialState() = 0;

  void PlayClip(const Clip& clip) const;
  // The end of a state's clip, and over it that of the enabled or disabled one.
  void Pose(const Clip& state, const Control& control) const;
  // Lets a running clip finish, and then goes by the control's flag as it is by then.
  Routine WaitAndCheckInteractable(Handle<Control> control, float seconds);

 private:
  Handle<ClipPlayer> animationComponent_;
  bool initialized_ = false;
};

class ButtonAnimation : public BaseControlAnimation {
 protected:
  void OnCreate() override;
  void SetupInitialState() override { Pose(normalStateAnimation, *button_); }

 private:
  Handle<CorvaneButton> button_;
};

class ToggleAnimation : public BaseControlAnimation {
 protected:
  void OnCreate() override;
  void SetupInitialState() override { Pose(StateClip(), *toggle_); }

 private:
  const Clip& StateClip() const { return toggle_->IsOn() ? activeStateAnimation : normalStateAnimation; }

  Handle<CorvaneToggle> toggle_;
};

// Pops up with the size of a change.
class CorvaneValueNotificationLabel : public Component {
 public:
  Handle<Engine::Text> label;
  Clip offAnimation, openAnimation, closeAnimation;
  Color positiveColour, negativeColour;

  // Nothing for 0.
  void ShowValue(std::int64_t value);
  void HideValue() { PlayAnimation(closeAnimation); }

 protected:
  void OnCreate() override { PlayAnimation(offAnimation); }

 private:
  void PlayAnimation(const Clip& clip);
};

// Counts the Text of its node to each new value.
class CorvaneValueLabel : public Component {
 public:
  Handle<CorvaneValueNotificationLabel> notificationLabel;
  float duration = 0.2f;
  bool monospaceFont = false, useCommaSeparatorFormat = false;
  float monospaceWidth = 0, commaSeparatorMonospaceWidth = 0;  // In ems.
  Event<> onValueChanged;                                      // Not for the first text.

  void SetValue(std::int64_t value, bool animate);

 protected:
  void OnEnable() override;

 private:
  Routine UpdateValue();
  void Show(std::int64_t value);

  // The smallest 32-bit int as the value shown last means that nothing has been shown: such a first value writes
  // nothing, and the label keeps its designed text until the value changes.
  static constexpr std::int64_t kNothingShown = std::numeric_limits<std::int32_t>::min();

  std::int64_t initialValue_ = 0, startingValue_ = 0, currentValue_ = 0, targetValue_ = 0;
  std::int64_t previousValue_ = kNothingShown;
  float elapsedTime_ = 0;
  bool isUpdating_ = false;
};

struct CircleProgressbar : Component {
  float Progress() const { return Bar().fillAmount; }
  void SetProgress(float progress) { Bar().fillAmount = Clamp01(progress); }

  Handle<Image> progressBarImage;  // That of its node unless set.

 private:
  Image& Bar() const { return progressBarImage ? *progressBarImage : *Handle(GetNode().Get<Image>()); }
};

// While enabled, tells when a player enters and leaves its states, which are its clips, by the hash of their names.
class AnimatorEventEmitter : public Component {
 public:
  static int StringToHash(std::string_view name) { return static_cast<int>(std::hash<std::string_view>()(name)); }

  Handle<ClipPlayer> Animator;  // That of its node unless set.
  Event<int> OnStateEntered, OnStateExited;

 protected:
  void OnEnable() override;
};

struct LocalizationUtils {
  // The fallback is only for an empty key.
  static std::string GetLocalizedText(std::string_view key, std::string fallback) {
    return key.empty() ? fallback : Term(key);
  }
};

}  // namespace Corvane::Ui
