// One row of the developer menu: it shows each part that its entry has, and hides the holders of the others. A widget
// that the template leaves out stays untouched, and its holder is still shown or hidden.
#pragma once

#include "engine/ui/controls.h"
#include "kit/ui/list_view.h"
#include "shared/debug/debug_item.h"
#include "tools/debug/debug_toggle.h"

namespace Kestrel {

class DebugInfoCell : public Corvane::Ui::ListViewCell<DebugItem> {
 public:
  Handle<Text> TitleText;
  Handle<TextField> TextValueText;
  Handle<DebugToggle> Toggle;
  Handle<Button> ActionButton;
  Handle<Slider> DebugSlider;
  Handle<Text> SliderMinText, SliderCurrentText, SliderMaxText;
  Handle<Dropdown> DropDownOptions;
  Handle<Node> TitleHolder, TextValueHolder, ActionButtonHolder, ToggleHolder, SliderHolder, DropDown, SpacerHolder;

 protected:
  void ModelUpdated() override;

 private:
  void OnButtonClicked();
  void OnToggleValueChanged(bool value);
  void OnSliderValueChanged(float value);
  void OnTextEdited(const std::string& text);
};

}  // namespace Kestrel
