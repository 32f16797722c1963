#include "tools/debug/debug_info_cell.h"

#include "engine/ui/layout.h"

namespace Kestrel {
namespace {

void Show(const Handle<Node>& holder, bool shown) {
  if (holder) holder->SetActive(shown);
}

std::string Fixed(float value) { return fmt::format("{:.2f}", value); }

Image* Face(const Handle<Button>& button) {
  return button ? button->GetNode().Find<Image>(Search::IncludeInactive) : nullptr;
}

}  // namespace

void DebugInfoCell::ModelUpdated() {
  if (InitialModelUpdate) {
    templateHeight_ = GetNode().size.y;
    if (const LayoutElement* title = TitleHolder ? TitleHolder->Get<LayoutElement>() : nullptr)
      titleRoom_ = title->minimum.x;
    if (const Image* face = Face(ActionButton)) actionColor_ = face->color;
  }
  // The previous entry's control goes at once, and what it painted with it.
  if (control_) {
    control_->SetEnabled(false);
    control_->Destroy();
    control_ = {};
  }
  if (Image* face = Face(ActionButton)) face->color = actionColor_;
  // The entry's controls go by its title, so that a tester's tap can name them.
  const std::string name = Model.Title.value_or("");
  for (Component* control : std::initializer_list<Component*>{TextValueText.Get(), ActionButton.Get(), Toggle.Get(),
                                                              DebugSlider.Get(), DropDownOptions.Get()})
    if (control && !name.empty()) control->GetNode().name = name;

  Show(TitleHolder, Model.Title.has_value());
  if (Model.Title && TitleText) TitleText->text = *Model.Title;

  Show(TextValueHolder, Model.TextValue.has_value());
  if (TextValueText) {
    TextValueText->OnEndEdit.Unsubscribe(*this);
    if (Model.TextValue) {
      TextValueText->contentType = Model.TextContentType;
      TextValueText->readOnly = !Model.OnTextValueChanged;
      TextValueText->SetValue(*Model.TextValue, Notify::No);
      TextValueText->OnEndEdit.Subscribe(*this, &DebugInfoCell::OnTextEdited);
    }
  }
  // A single-line field drops line breaks, so a value that is only read is shown by a label of its own.
  const bool readout = Model.TextValue && !Model.OnTextValueChanged && ReadoutText;
  if (readout) {
    ReadoutText->text = *Model.TextValue;
    // One line, an id or a strategy's name as a rule, shrinks towards the least size to show whole, and past that
    // breaks between the words of a name ("WeightedRandom" and "WithCherryPicking"); many lines keep their size.
    ReadoutText->style.autoSize = !Contains(*Model.TextValue, "\n");
  }
  // Many lines are read down the row, so their title keeps only the room that its own text takes, and gives the rest
  // of what it keeps beside a value to them: a strategy's name among them ("WeightedRandomWithCherryPicking") then
  // fits one line whole.
  if (LayoutElement* title = TitleHolder ? TitleHolder->Get<LayoutElement>() : nullptr) {
    title->minimum.x = titleRoom_;
    if (readout && !ReadoutText->style.autoSize && TitleText)
      title->minimum.x = std::min(titleRoom_, std::ceil(TitleText->PreferredSize(0).x));
  }
  if (ReadoutText) ReadoutText->GetNode().SetActive(readout);
  if (TextValueText && TextValueText->label) TextValueText->label->GetNode().SetActive(!readout);

  Show(ActionButtonHolder, static_cast<bool>(Model.ActionValue));
  if (Model.ActionValue && ActionButton) {
    ActionButton->OnClicked.Unsubscribe(*this);
    ActionButton->OnClicked.Subscribe(*this, &DebugInfoCell::OnButtonClicked);
  }

  Show(ToggleHolder, static_cast<bool>(Model.ToggleGetter));
  if (Model.ToggleGetter && Toggle) {
    Toggle->SetIsOn(Model.ToggleGetter());
    Toggle->onValueChanged.Unsubscribe(*this);
    Toggle->onValueChanged.Subscribe(*this, &DebugInfoCell::OnToggleValueChanged);
  }

  Show(SliderHolder, static_cast<bool>(Model.SliderActionValue));
  if (Model.SliderActionValue) {
    if (DebugSlider) {
      DebugSlider->OnValueChanged.Unsubscribe(*this);
      DebugSlider->minValue = Model.MinValue;
      DebugSlider->maxValue = Model.MaxValue;
      DebugSlider->SetValue(Model.CurrentValue, Notify::No);
    }
    OnSliderValueChanged(DebugSlider ? DebugSlider->Value() : Model.CurrentValue);
    if (DebugSlider) DebugSlider->OnValueChanged.Subscribe(*this, &DebugInfoCell::OnSliderValueChanged);
  }

  if (DropDownOptions) DropDownOptions->OnValueChanged.Clear();
  Show(DropDown, Model.DropDownOptions && Model.DropdownActionValue);
  // An entry that brings a control of its own, as one over an enumeration, fills its drop-down through it.
  if (Model.DropDownOptions && DropDownOptions && !Model.CellControl) {
    DropDownOptions->options = *Model.DropDownOptions;
    DropDownOptions->SetValue(Model.CurrentDropDownValue, Notify::No);
    DropDownOptions->OnValueChanged.Subscribe(*this, [this](int index) {
      if (auto choose = Model.DropdownActionValue) choose(index);
    });
  }

  Show(SpacerHolder, Model.Spacer);
  if (Model.CellControl) control_ = Handle(Model.CellControl(GetNode()));
}

bool DebugInfoCell::FitReadout() {
  if (!ReadoutText || !ReadoutText->GetNode().IsActive()) return false;
  Node& row = GetNode();
  Node& label = ReadoutText->GetNode();
  const float margins = row.RectSize().y - label.RectSize().y;
  const float height = std::max(templateHeight_, std::ceil(ReadoutText->PreferredSize(label.RectSize().x).y + margins));
  // Beside a tall readout the title stays by its first line.
  if (TitleText) TitleText->style.align = height > templateHeight_ ? Anchor::TopLeft : Anchor::Left;
  return std::exchange(row.size.y, height) != height;
}

// A copy runs: a page's button often rebuilds the list, and with it this cell's entry.
void DebugInfoCell::OnButtonClicked() {
  if (auto action = Model.ActionValue) action();
}

// A setter may refuse the change: the toggle then shows what holds.
void DebugInfoCell::OnToggleValueChanged(bool value) {
  if (auto setter = Model.ToggleSetter) setter(value);
  if (!Model.ToggleGetter) return;
  const bool holds = Model.ToggleGetter();
  if (holds != value && Toggle) Toggle->SetIsOn(holds);
}

void DebugInfoCell::OnSliderValueChanged(float value) {
  Model.CurrentValue = value;
  if (SliderMinText) SliderMinText->text = Fixed(Model.MinValue);
  if (SliderMaxText) SliderMaxText->text = Fixed(Model.MaxValue);
  if (SliderCurrentText) SliderCurrentText->text = Fixed(Model.CurrentValue);
  if (auto setter = Model.SliderActionValue) setter(Model.CurrentValue);
}

void DebugInfoCell::OnTextEdited(const std::string& text) {
  if (auto edited = Model.OnTextValueChanged) edited(text);
}

}  // namespace Kestrel
