/*
 * A click on an interactable switch flips the state and its two nodes first, and only then tells
 * the listeners.
 */
#include "tools/debug/debug_toggle.h"

namespace Kestrel {

void DebugToggle::SetIsOn(bool value) {
  isOn = value;
  if (indicatorOn) indicatorOn->SetActive(isOn);
  if (indicatorOff) indicatorOff->SetActive(!isOn);
}

void DebugToggle::OnPointerClick(const Pointer&) {
  if (!IsInteractable()) return;
  SetIsOn(!isOn);
  onValueChanged.Raise(isOn);
}

}  // namespace Kestrel
