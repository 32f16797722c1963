// Debug lists: a plain model for each kind of entry, a view that mirrors it both ways, and a list with tabs.
// The kit offers this to games; this game does not use it.
#pragma once

#include "engine/ui/controls.h"
#include "kit/ui/list_view.h"
#include "prelude.h"

namespace Corvane::Ui::DebugElements {

// A value of a model that its view follows.
template <class T>
class Watched {
 public:
  Watched(T value = {}) : value_(std::move(value)) {}

  const T& operator*() const { return value_; }
  // An equal value changes nothing.
  void Set(T value) {
    if (std::exchange(value_, value) != value) OnChanged.Raise(value);
  }
  void SetWithoutNotify(T value) {
    OnSetWithoutNotify.Raise(value);
    value_ = std::move(value);
  }

  Event<const T&> OnChanged, OnSetWithoutNotify;

 private:
  T value_;
};

struct IElementModel {
  virtual ~IElementModel() = default;
};
using Element = std::shared_ptr<IElementModel>;

struct BaseElementModelWithLabelText : IElementModel {
  Watched<std::string> LabelText;
};

// A click copies the text.
struct Label : IElementModel {
  std::string LabelTextFormat, TextToCopy;  // The second fills "{0}" of the first.
  std::function<void()> OnCopied;
};

struct Button : BaseElementModelWithLabelText {
  std::function<void()> OnClick;
  Watched<bool> Interactable{true};
};

struct Toggle : BaseElementModelWithLabelText {
  std::function<void(bool)> OnValueChangedHandler;
  Watched<bool> IsOn;
};

struct InputField : BaseElementModelWithLabelText {
  TextField::ContentType ContentType = TextField::ContentType::Standard;
  std::function<void(const std::string&)> OnEndEditHandler;
  Watched<std::string> Text;
};

// Moving the control calls the handler but leaves the model's value as it was.
class Slider : public BaseElementModelWithLabelText {
 public:
  float Min = 0, Max = 0;
  bool WholeNumbers = false;
  std::string Format;  // Of the readout; empty for the plain number.
  std::function<void(float)> OnValueChangedHandler;

  float Value() const { return value_; }
  void SetValue(float value);

 private:
  float value_ = 0;
};

struct Dropdown : BaseElementModelWithLabelText {
  std::function<void(int index, const std::string& option)> OnValueChanged;  // For the user's choices.
  std::vector<std::string> Options;
  Watched<int> CurrentIndex;
};

struct IElementView : Component {
  // False, with nothing done, for a model of another kind.
  virtual bool SetModel(const Element& model) = 0;
};

template <class Model>
class BaseElementView : public IElementView {
 public:
  Handle<Engine::Text> label;

  bool SetModel(const Element& element) final;

 protected:
  virtual void Init(Model& model) = 0;
  // Until the view gets its next model.
  void Bind(auto& event, auto listener) { event.SubscribeDuring(*binding_, *this, std::move(listener)); }

 private:
  std::shared_ptr<Model> model_;
  std::unique_ptr<Object> binding_;
};

struct LabelElementView : BaseElementView<Label> {
  void Init(Label& model) override;
  Handle<Engine::Button> button;
};

struct ButtonElementView : BaseElementView<Button> {
  void Init(Button& model) override;
  Handle<Engine::Button> button;
};

struct ToggleElementView : BaseElementView<Toggle> {
  void Init(Toggle& model) override;
  Handle<Engine::Toggle> toggle;
};

struct InputFieldElementView : BaseElementView<InputField> {
  void Init(InputField& model) override;
  Handle<TextField> field;
};

struct SliderElementView : BaseElementView<Slider> {
  void Init(Slider& model) override;
  Handle<Engine::Slider> slider;
  Handle<Engine::Text> valueLabel;
};

struct DropdownElementView : BaseElementView<Dropdown> {
  void Init(Dropdown& model) override;
  Handle<Engine::Dropdown> dropdown;
};

// Shows the one of its sub-views that suits its model, and takes that one's preferred size.
class ElementView : public ListViewCell<Element> {
 public:
  std::vector<Handle<IElementView>> subViews;

 protected:
  void ModelUpdated() override;
};

class DebugListViewWithTabs : public Object {
 public:
  using Tabs = OrderedMap<std::string, std::vector<Element>>;

  Handle<Node> tabContent;
  Template tabButtonTemplate;  // With a ButtonElementView.
  SimpleListView<ElementView> listView;

  const std::string& CurrentTab() const { return currentTab_; }
  // Keeps that very map, and shows its first tab.
  void BindModelsToTab(std::shared_ptr<Tabs> tabs);
  // Throws for a name that is no tab.
  void ChangeTab(std::string tabName);
  // Empties the map too.
  void Clear();
  void RefreshCurrentTabItems() { listView.RefreshItems(); }
  void RefreshCurrentTabItems(std::vector<Element> items) { listView.RefreshItems(std::move(items)); }

 private:
  std::shared_ptr<Tabs> tabs_ = std::make_shared<Tabs>();
  std::vector<std::shared_ptr<Button>> tabButtons_;
  std::string currentTab_;
};

}  // namespace Corvane::Ui::DebugElements
