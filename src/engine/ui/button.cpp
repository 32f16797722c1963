/*
 * Turns pointer callbacks into paired press and release events: held_ remembers a press that began
 * while interactable, pressed_ what was last shown.
 */
#include "engine/ui/button.h"

#include "engine/scene/node.h"
#include "engine/ui/group.h"

namespace Engine {

bool Control::IsInteractable() const {
  for (const Node* node = &GetNode(); node; node = node->Parent())
    if (const auto* group = node->Get<Group>(); group && group->IsEnabled() && !group->interactable) return false;
  return interactable;
}

void Control::OnPointerDown(const Pointer&) {
  held_ = IsInteractable();
  ShowPressed(held_);
}

void Control::OnPointerUp(const Pointer&) {
  held_ = false;
  ShowPressed(false);
}

// held_ survives sliding off, so sliding back on shows the press again.
void Control::OnPointerEnter(const Pointer&) { ShowPressed(held_); }

void Control::OnPointerExit(const Pointer&) { ShowPressed(false); }

void Control::OnDisable() { Control::OnPointerUp({}); }

void Control::ShowPressed(bool pressed) {
  // Raises only on a change, so a disable after a lift adds no second OnReleased.
  if (std::exchange(pressed_, pressed) != pressed) (pressed ? OnPressed : OnReleased).Raise();
}

void Button::Click() {
  if (IsActiveAndEnabled() && IsInteractable()) OnClicked.Raise();
}

}  // namespace Engine
