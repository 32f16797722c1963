// One entry of a page of the developer menu. Its cell shows each part that is present.
// It offers a page every kind of entry; this game's pages show no entry with both a value and a button, no slider and
// no text entry, and store only switches and choices.
#pragma once

#include "engine/ui/controls.h"
#include "shared/shell/debug_config.h"

namespace Kestrel {

struct DebugItem {
  using ContentType = TextField::ContentType;
  template <class T>
  using Setter = std::function<void(T)>;

  DebugItem() = default;
  explicit DebugItem(std::string title) : Title(std::move(title)) {}
  DebugItem(std::string title, std::string value, std::function<void()> action, bool isPublic)
      : Title(std::move(title)), TextValue(std::move(value)), ActionValue(std::move(action)), Public(isPublic) {}

  static DebugItem Space(bool isPublic = false) {
    DebugItem item;
    item.Spacer = true;
    item.Public = isPublic;
    return item;
  }
  static DebugItem Heading(std::string title) { return DebugItem(std::move(title)); }
  static DebugItem Readout(std::string title, std::string value, bool isPublic = false);
  static DebugItem Action(std::string title, std::function<void()> action, bool isPublic = false);
  static DebugItem Action(std::string title, std::string value, std::function<void()> action, bool isPublic = false);
  static DebugItem Toggle(std::string title, std::function<bool()> getter, Setter<bool> setter, bool isPublic = false);
  // The setter gets the fallback for a text that is no number.
  static DebugItem Integer(std::string title, std::string value, Setter<int> setter, int fallback,
                           bool isPublic = false);
  static DebugItem Float(std::string title, std::string value, Setter<float> setter, float fallback,
                         bool isPublic = false);
  static DebugItem FloatSlider(std::string title, float current, float min, float max, Setter<float> setter,
                               bool isPublic = false);
  static DebugItem DropDown(std::string title, std::vector<std::string> options, int current, Setter<int> setter,
                            bool isPublic = false);
  static DebugItem String(std::string title, std::string value, Setter<std::string> setter, bool isPublic = false);

  // Adds a handler after the present ones. An empty one adds nothing.
  DebugItem& SetOnTextValueChangedAction(Setter<std::string> action);

  std::optional<std::string> Title, TextValue;
  ContentType TextContentType = ContentType::Standard;
  std::function<void()> ActionValue;
  Setter<float> SliderActionValue;
  std::optional<std::vector<std::string>> DropDownOptions;
  Setter<int> DropdownActionValue;
  int CurrentDropDownValue = 0;
  float MinValue = 0, MaxValue = 0, CurrentValue = 0;
  std::function<bool()> ToggleGetter;
  Setter<bool> ToggleSetter;
  bool Spacer = false, Public = false;
  Setter<std::string> OnTextValueChanged;
  // A component that the row takes on while it shows this entry, made from the row's node; the row drops it when it
  // shows another entry.
  std::function<Component*(Node& row)> CellControl;
};

// Entries that show a developer option and write it to its store.
namespace DebugConfigExtensions {

using Store = std::shared_ptr<IDebugConfig>;

template <class T>
DebugItem ReadOnlyReadout(IReadOnlyDebugConfig& store, std::string title, const DebugOption<T>& option,
                          bool isPublic = false) {
  const T value = store.GetValue(option);
  if constexpr (std::is_arithmetic_v<T>)
    return DebugItem::Readout(std::move(title), ToText(value), isPublic);
  else
    return DebugItem::Readout(std::move(title), fmt::format("{}", value), isPublic);
}
DebugItem Toggle(const Store& store, std::string title, const DebugOption<bool>& option, bool isPublic = false);
DebugItem Integer(const Store& store, std::string title, const DebugOption<int>& option, bool isPublic = false);
DebugItem Float(const Store& store, std::string title, const DebugOption<float>& option, bool isPublic = false);
DebugItem FloatSlider(const Store& store, std::string title, const DebugOption<float>& option, float minValue,
                      float maxValue, bool isPublic = false);
DebugItem String(const Store& store, std::string title, const DebugOption<std::string>& option, bool isPublic = false);

}  // namespace DebugConfigExtensions

}  // namespace Kestrel
