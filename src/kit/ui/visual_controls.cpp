/*
 * Turns pointer input and calls into sequences played on a visual object, and relays the start and
 * end of those sequences as the control's own events. Flags such as IsOn change within the call,
 * ahead of the events. A toggle group listens to its toggles and corrects them through the same
 * path, so a correction comes back to it as another event.
 */
#include "kit/ui/visual_controls.h"

#include "engine/ui/text.h"
#include "kit/ui/kit_log.h"

namespace Corvane::Ui {

void PressableComponent::Initialize() {
  VisualComponent::Initialize();
  for (const bool state : {true, false}) {
    Sequence& sequence = state ? interactive : noninteractive;
    sequence.Start.Subscribe(*this, [this, state] { SetInteractiveStart.Raise(*this, state); });
    sequence.Complete.Subscribe(*this, [this, state] { SetInteractiveComplete.Raise(*this, state); });
  }
  SetInteractive(true, true);
}

void PressableComponent::SetInteractive(bool isInteractive, bool instant) {
  IsInteractive = isInteractive;
  (isInteractive ? interactive : noninteractive).Play(*visualObject, instant);
}

void PressableComponent::OnPointerDown(const Pointer&) {
  if (IsInteractive) down.Play(*visualObject);
}

// Not tied to IsInteractive, so a control that is switched off while held down is still released.
void PressableComponent::OnPointerUp(const Pointer&) {
  if (IsInitialized()) up.Play(*visualObject);
}

void Toggle::Initialize() {
  // Toggled hangs on the start of the sequence, so SetToggle without events changes IsOn unheard,
  // by a ToggleGroup too.
  for (const bool state : {true, false})
    (state ? on : off).Start.Subscribe(*this, [this, state] {
      Toggled.Raise(*this, state);
      ValueChanged.Raise(state);
    });
  PressableComponent::Initialize();
}

void Toggle::SetToggle(bool value, bool instant, bool interrupt, bool fireEvents) {
  IsOn = value;
  (value ? on : off).Play(*visualObject, instant, interrupt, fireEvents);
}

void Toggle::Click() {
  if (IsInteractive) SetToggle(!IsOn, false, true, true);
}

void ToggleGroup::SetMinGroupSize(int size) {
  minGroupSize_ = std::max(size, 0);
  Refresh();
}

void ToggleGroup::SetMaxGroupSize(int size) {
  maxGroupSize_ = std::max(size, 1);
  Refresh();
}

void ToggleGroup::Initialize() {
  activeToggles_.clear();
  toggles_ = GetNode().FindAll<IToggleable>(Search::IncludeInactive);
  for (const auto& toggle : *toggles_) toggle->Toggled.Subscribe(*this, &ToggleGroup::OnToggled);
  if (toggles_->empty()) Logger::LogWarning("Toggle Group " + GetNode().name + " has no child Toggles.");
}

void ToggleGroup::OnToggled(IToggleable& toggleable, bool state) {
  const Handle toggle(toggleable);
  // New entries go to the end, so the list runs from oldest to newest, which the choice in Refresh
  // relies on.
  if (state)
    activeToggles_.push_back(toggle);
  else if (const auto listed = std::find(activeToggles_.begin(), activeToggles_.end(), toggle);
           listed != activeToggles_.end())
    activeToggles_.erase(listed);
  if (const auto known = std::find(toggles_->begin(), toggles_->end(), toggle); known != toggles_->end())
    lastToggledIndex_ = known - toggles_->begin();
  Refresh();
}

// Makes at most one correction each way; each is reported back, and that refresh makes the next.
void ToggleGroup::Refresh() {
  const auto correct = [this, settled = IsInitialized()](IToggleable& toggle, bool state) {
    // Events stay on here, since the Toggled that follows is what updates activeToggles_.
    toggle.SetToggle(state, !settled, settled && !animateCorrection, true);
    if (auto* visual = dynamic_cast<VisualComponent*>(&toggle)) visual->visualObject->Tick(0);
  };
  std::erase_if(activeToggles_, [](const auto& toggle) { return !toggle; });
  // The newest toggle stays on in either mode. With a maximum of 2 and [A, B, C], Oldest drops A
  // and MostRecent drops index 3 - 2 = 1, which is B. The maximum is at least 1, so there are at
  // least two entries here.
  if (std::ssize(activeToggles_) > maxGroupSize_)
    correct(*activeToggles_[correctionMode == CorrectionMode::MostRecent ? activeToggles_.size() - 2 : 0], false);
  if (toggles_ && std::ssize(activeToggles_) < minGroupSize_)
    for (std::size_t i = 0; i < toggles_->size(); ++i) {
      // Starts at the toggle changed last and wraps round: with four toggles and index 2 the order
      // is 2, 3, 0, 1. A toggle whose switching off breaks the minimum is thus the first to go
      // back on.
      const Handle<IToggleable> toggle = (*toggles_)[(lastToggledIndex_ + i) % toggles_->size()];
      if (!toggle || toggle->IsOn) continue;
      correct(*toggle, true);
      break;
    }
  ++refreshCount_;
}

void Screen::Initialize() {
  Container::Initialize();
  opened.Start.Subscribe(*this, [this] { OpenStart.Raise(*this); });
  opened.Complete.Subscribe(*this, [this] { OpenComplete.Raise(*this); });
  closed.Start.Subscribe(*this, [this] { CloseStart.Raise(*this); });
  closed.Complete.Subscribe(*this, [this] { CloseComplete.Raise(*this); });
}

void Label::Initialize() {
  VisualComponent::Initialize();
  // Text and SetText go through this handle, so they need Initialize first and a Text on the node.
  label_ = GetNode().Get<Engine::Text>();
}

const std::string& Label::Text() const { return label_->text; }
void Label::SetText(std::string value) { label_->text = std::move(value); }

void Tooltip::Initialize() {
  VisualComponent::Initialize();
  button->Clicked.Subscribe(*this, [this] { OpenFor(DisplayOptions::Interactive); });
  button->ClickedNonInteractive.Subscribe(*this, [this] { OpenFor(DisplayOptions::NonInteractive); });
}

void Tooltip::Tick(float deltaTime) {
  VisualComponent::Tick(deltaTime);
  // Zero or less means no close is due. From 2 in steps of 0.5, the fourth tick reaches 0 and
  // plays closed, and the fifth stops here.
  if (remainingDuration_ <= 0) return;
  remainingDuration_ -= deltaTime;
  if (remainingDuration_ <= 0) closed.Play(*visualObject);
}

void Tooltip::OpenFor(DisplayOptions state) {
  if (!HasFlag(displayOptions, state)) return;
  opened.Play(*visualObject);
  // A click while open starts the full time again. With an openDuration of 0 the tooltip does not
  // close by itself.
  remainingDuration_ = openDuration;
}

}  // namespace Corvane::Ui
