// Controls whose whole look is sequences, played on the visual object of their node. Their events come from those
// sequences, so they arrive with a tick, and not at all from a sequence that is empty. Clicks are the exception.
// The kit offers this to games; this game does not use it.
#pragma once

#include "engine/ui/input.h"
#include "kit/ui/visual_components.h"
#include "prelude.h"

namespace Engine {
class Text;
}

namespace Corvane::Ui {

struct IClickable {
  virtual ~IClickable() = default;
  virtual void Click() = 0;

  Event<IClickable&> Clicked;
};

struct IToggleable {
  virtual ~IToggleable() = default;
  virtual void SetToggle(bool state, bool instant, bool interrupt, bool fireEvents) = 0;

  bool IsOn = false;
  Event<IToggleable&, bool> Toggled;
};

// What a button and a toggle share.
class PressableComponent : public VisualComponent, public IInteractive, public IPointerHandler {
 public:
  Sequence up, down, interactive, noninteractive;

  void Initialize() override;
  void SetInteractive(bool isInteractive, bool instant) override;

  void OnPointerDown(const Pointer&) override;
  void OnPointerUp(const Pointer&) override;
  void OnPointerExit(const Pointer& pointer) override { PressableComponent::OnPointerUp(pointer); }
};

class Button : public PressableComponent, public IClickable {
 public:
  Event<IClickable&> ClickedNonInteractive;

  void Click() override { (IsInteractive ? Clicked : ClickedNonInteractive).Raise(*this); }
  void OnPointerClick(const Pointer&) override { Click(); }
};

class Toggle : public PressableComponent, public IToggleable {
 public:
  Sequence on, off;
  Event<bool> ValueChanged;  // After Toggled.

  void Initialize() override;
  void SetToggle(bool value, bool instant, bool interrupt, bool fireEvents) override;
  void SetIsOn(bool value, bool instant, bool interrupt, bool fireEvents) {
    SetToggle(value, instant, interrupt, fireEvents);
  }
  void SetIsOnWithoutNotify(bool value, bool instant, bool interrupt) { SetToggle(value, instant, interrupt, false); }

  void Click();
  void OnPointerClick(const Pointer&) override { Click(); }
};

// Keeps the number of toggles that are on, on its node and below, between two bounds.
class ToggleGroup : public Component, public IInitialisable {
 public:
  // Which toggle goes off when too many are on.
  enum class CorrectionMode { Oldest, MostRecent };

  explicit ToggleGroup(int minGroupSize = 0, int maxGroupSize = 1)
      : minGroupSize_(std::max(minGroupSize, 0)), maxGroupSize_(std::max(maxGroupSize, 1)) {}

  bool animateCorrection = false;  // A correction waits for the toggle's running animation.
  CorrectionMode correctionMode = CorrectionMode::Oldest;

  int MinGroupSize() const { return minGroupSize_; }
  void SetMinGroupSize(int size);
  int MaxGroupSize() const { return maxGroupSize_; }
  void SetMaxGroupSize(int size);

  int InitializeOrder() const override { return 100; }
  // Once there has been a refresh for each toggle. Until then corrections jump instead of animating.
  bool IsInitialized() const override { return toggles_ && refreshCount_ >= toggles_->size(); }
  void Initialize() override;

 private:
  using Toggles = std::vector<Handle<IToggleable>>;

  void OnToggled(IToggleable& toggleable, bool state);
  void Refresh();

  int minGroupSize_, maxGroupSize_;
  Toggles activeToggles_;
  std::optional<Toggles> toggles_;
  std::size_t lastToggledIndex_ = 0, refreshCount_ = 0;
};

class Screen : public Container {
 public:
  Sequence opened, closed;
  Event<Screen&> OpenStart, OpenComplete, CloseStart, CloseComplete;

  void Initialize() override;
  void Open(bool instant = false) { opened.Play(*visualObject, instant); }
  void Close(bool instant = false) { closed.Play(*visualObject, instant); }
};

// For the Text of its node.
class Label : public VisualComponent {
 public:
  Sequence active, inactive;

  void Initialize() override;
  const std::string& Text() const;
  void SetText(std::string value);
  void SetActive(bool value) { (value ? active : inactive).Play(*visualObject); }

 private:
  Handle<Engine::Text> label_;
};

// Opens when its button is clicked, and closes by itself some time after the last click.
class Tooltip : public VisualComponent {
 public:
  enum class DisplayOptions { Interactive = 2, NonInteractive = 4 };

  Handle<Button> button;
  // The states of the button in which a click counts.
  DisplayOptions displayOptions = DisplayOptions::Interactive;
  float openDuration = 2;
  Sequence closed, opened;

  void Initialize() override;
  void Tick(float deltaTime) override;

 private:
  void OpenFor(DisplayOptions state);

  float remainingDuration_ = 0;
};
ENUM_FLAGS(Tooltip::DisplayOptions)

}  // namespace Corvane::Ui
