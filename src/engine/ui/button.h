// Controls hold behaviour only: a control catches the pointer over its node's rectangle, and whoever builds it supplies
// the looks by listening to its events.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/input.h"

namespace Engine {

class Control : public Component, public IPointerHandler {
 public:
  bool interactable = true;
  // Its own flag and those of the groups above it.
  bool IsInteractable() const;

  // For feedback, always in pairs: the finger comes down or slides back on, and it lifts or slides off.
  Event<> OnPressed, OnReleased;

  void OnPointerDown(const Pointer&) override;
  void OnPointerUp(const Pointer&) override;
  void OnPointerEnter(const Pointer&) override;
  void OnPointerExit(const Pointer&) override;

 protected:
  void OnDisable() override;

 private:
  void ShowPressed(bool pressed);

  bool held_ = false, pressed_ = false;
};

class Button : public Control {
 public:
  Event<> OnClicked;

  // `button.OnClick(revive, &ReviveCtrl::Accept)`
  template <class Owner, class Listener>
  Button& OnClick(Owner& owner, Listener listener) {
    OnClicked.Subscribe(owner, std::move(listener));
    return *this;
  }
  // For a listener that needs nothing that could die before the button does.
  Button& OnClick(std::function<void()> listener) { return OnClick(*this, std::move(listener)); }

  // As a tap does: nothing unless the button is active and interactable.
  void Click();

  void OnPointerClick(const Pointer&) override { Click(); }
};

}  // namespace Engine
