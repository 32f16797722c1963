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
  Handle<Text> ReadoutText;  // Shows a value that cannot be edited, in the field's place, line breaks and all.
  Handle<DebugToggle> Toggle;
  Handle<Button> ActionButton;
  Handle<Slider> DebugSlider;
  Handle<Text> SliderMinText, SliderCurrentText, SliderMaxText;
  Handle<Dropdown> DropDownOptions;
  Handle<Node> TitleHolder, TextValueHolder, ActionButtonHolder, ToggleHolder, SliderHolder, DropDown, SpacerHolder;

  // Once laid out: makes the row as tall as its readout's lines need. Whether its height changed.
  bool FitReadout();

 protected:
  void ModelUpdated() override;

 private:
  void OnButtonClicked();
  void OnToggleValueChanged(bool value);
  void OnSliderValueChanged(float value);
  void OnTextEdited(const std::string& text);

  float templateHeight_ = 0;
  float titleRoom_ = 0;  // The least width that the template gives the title.
  Color actionColor_ = kWhite;
  Handle<Component> control_;  // The entry's own, while the row shows it.
};

}  // namespace Kestrel
