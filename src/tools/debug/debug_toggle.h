// The developer menu's switch. Setting it only shows the state; a click flips it and tells the listeners.
#pragma once

#include "engine/ui/button.h"
#include "prelude.h"

namespace Kestrel {

class DebugToggle : public Control {
 public:
  Handle<Node> indicatorOn, indicatorOff;  // Each active only in its state.
  Event<bool> onValueChanged;

  bool IsOn() const { return isOn; }
  void SetIsOn(bool value);

  void OnPointerClick(const Pointer& pointer) override;

 protected:
  void OnEnable() override { SetIsOn(isOn); }

 private:
  bool isOn = false;
};

}  // namespace Kestrel
