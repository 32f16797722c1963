/*
 * Ties the plain debug models to the engine's controls. ElementView offers its model to each
 * sub-view until one accepts it; SetModel then drops the previous listeners, and Init copies the
 * model's state into the control and binds the two. The tabs are built from the same parts: each
 * has a Button model whose click swaps the items of the shared list view.
 */
#include "kit/ui/debug_elements.h"

#include "engine/ui/layout.h"
#include "platform/system.h"

namespace Corvane::Ui::DebugElements {
namespace {

// The handler is copied, since it may replace the very model that holds it.
void Call(auto handler, const auto&... args) {
  if (handler) handler(args...);
}

}  // namespace

void Slider::SetValue(float value) {
  // The assignment is an argument, so the value is stored before the handler runs, and also when
  // there is no handler.
  if (!Approximately(value, value_)) Call(OnValueChangedHandler, value_ = value);
}

template <class Model>
bool BaseElementView<Model>::SetModel(const Element& element) {
  const auto model = std::dynamic_pointer_cast<Model>(element);
  if (!model) return false;
  // Replacing the binding ends the old listeners while model_ still holds the model that they
  // refer to. The order matters, as the next line may free that model.
  binding_ = std::make_unique<Object>();
  model_ = model;
  GetNode().SetActive(true);
  if constexpr (std::derived_from<Model, BaseElementModelWithLabelText>) {
    label->text = *model->LabelText;
    Bind(model->LabelText.OnChanged, [this](const std::string& text) { label->text = text; });
  }
  Init(*model);
  return true;
}

// SetModel is defined in this file, so the instances that other files link against are made here.
template class BaseElementView<Label>;
template class BaseElementView<Button>;
template class BaseElementView<Toggle>;
template class BaseElementView<InputField>;
template class BaseElementView<Slider>;
template class BaseElementView<Dropdown>;

void LabelElementView::Init(Label& model) {
  label->text = FormatText(model.LabelTextFormat, model.TextToCopy);
  Bind(button->OnClicked, [&model] {
    if (model.TextToCopy.empty()) return;
    Platform::System::SetClipboard(model.TextToCopy);
    Call(model.OnCopied);
  });
}

void ButtonElementView::Init(Button& model) {
  button->interactable = *model.Interactable;
  Bind(model.Interactable.OnChanged, [this](bool interactable) { button->interactable = interactable; });
  Bind(button->OnClicked, [&model] { Call(model.OnClick); });
}

void ToggleElementView::Init(Toggle& model) {
  toggle->SetOn(*model.IsOn, Notify::No);
  Bind(model.IsOn.OnSetWithoutNotify, [this](bool isOn) { toggle->SetOn(isOn, Notify::No); });
  // Setting the model in code moves the control, whose event calls the handler and sets the model
  // again. That second Set finds an equal value and raises nothing, which ends the circle.
  Bind(model.IsOn.OnChanged, [this](bool isOn) { toggle->SetOn(isOn); });
  Bind(toggle->OnValueChanged, [&model](bool isOn) { Call(model.OnValueChangedHandler, isOn); });
  Bind(toggle->OnValueChanged, [&model](bool isOn) { model.IsOn.Set(isOn); });
}

void InputFieldElementView::Init(InputField& model) {
  field->contentType = model.ContentType;
  field->SetValue(*model.Text);
  Bind(model.Text.OnChanged, [this](const std::string& text) { field->SetValue(text); });
  Bind(field->OnEndEdit, [&model](const std::string& text) { model.Text.Set(text); });
  // Called at the end of each edit, even if the text is the same as before.
  Bind(field->OnEndEdit, [&model](const std::string& text) { Call(model.OnEndEditHandler, text); });
}

void SliderElementView::Init(Slider& model) {
  const auto show = [this, &model](float value) {
    valueLabel->text = model.Format.empty() ? ToText(value) : FormatText(model.Format, value);
  };
  slider->minValue = model.Min;
  slider->maxValue = model.Max;
  slider->wholeNumbers = model.WholeNumbers;
  slider->SetValue(model.Value(), Notify::No);
  show(model.Value());
  Bind(slider->OnValueChanged, [&model](float value) { Call(model.OnValueChangedHandler, value); });
  Bind(slider->OnValueChanged, show);
}

void DropdownElementView::Init(Dropdown& model) {
  dropdown->options = model.Options;
  dropdown->SetValue(*model.CurrentIndex, Notify::No);
  Bind(model.CurrentIndex.OnChanged, [this](int index) { dropdown->SetValue(index, Notify::No); });
  // The option's text comes from the control's own list, copied in Init, so it matches the entry
  // on display even if the model's Options have changed since.
  Bind(dropdown->OnValueChanged,
       [this, &model](int index) { Call(model.OnValueChanged, index, dropdown->options[index]); });
  // Stored without OnChanged, so the choice is not sent back to the control.
  Bind(dropdown->OnValueChanged, [&model](int index) { model.CurrentIndex.SetWithoutNotify(index); });
}

void ElementView::ModelUpdated() {
  // All are hidden first because SetModel activates only the view that accepts; a model that none
  // accepts leaves the cell blank.
  for (const auto& view : subViews) view->GetNode().SetActive(false);
  for (const auto& view : subViews) {
    if (!view->SetModel(Model)) continue;
    if (const auto* size = view->GetNode().Get<LayoutElement>())
      GetNode().GetOrAdd<LayoutElement>().preferred = size->preferred;
    return;
  }
}

void DebugListViewWithTabs::BindModelsToTab(std::shared_ptr<Tabs> tabs) {
  tabs_ = std::move(tabs);
  for (const auto& [name, models] : *tabs_) {
    const auto button = tabButtons_.emplace_back(std::make_shared<Button>());
    button->LabelText.Set(name);
    // The name is captured by copy, so it does not depend on the map's entry, which Clear removes.
    button->OnClick = [self = Handle(*this), name] { self->ChangeTab(name); };
    Instantiate<ButtonElementView>(*tabContent, tabButtonTemplate).SetModel(button);
  }
  if (!tabs_->empty()) ChangeTab(tabs_->begin()->first);
}

void DebugListViewWithTabs::ChangeTab(std::string tabName) {
  // An unknown name throws here, before the list, the current tab or a button has changed.
  listView.SetItems(tabs_->at(tabName));
  currentTab_ = std::move(tabName);
  // With tabs A and B, changing to B disables B's button and enables A's; the button views follow
  // through Interactable.OnChanged.
  for (const auto& button : tabButtons_) button->Interactable.Set(*button->LabelText != currentTab_);
}

void DebugListViewWithTabs::Clear() {
  listView.SetItems({});
  tabs_->clear();
  tabContent->DestroyChildren();
  tabButtons_.clear();
}

}  // namespace Corvane::Ui::DebugElements
