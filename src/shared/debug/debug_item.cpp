/*
 * Builds the entries of the developer menu by filling in only the parts that an entry should show.
 * The number entries share one helper that parses typed text before it reaches the setter.
 * DebugConfigExtensions ties entries to a stored option: changes go out through SetValue, and the
 * value shown is read once when the entry is built, except for Toggle, which asks the store
 * whenever its getter runs.
 */
#include "shared/debug/debug_item.h"

namespace Kestrel {
namespace {

// Turns a readout into a number field. With a fallback of 5, the text 12 passes 12 to the setter,
// and a text that parse rejects passes 5.
template <class T>
DebugItem Number(DebugItem item, DebugItem::ContentType type, std::optional<T> (*parse)(std::string_view),
                 DebugItem::Setter<T> setter, T fallback) {
  item.TextContentType = type;
  // Replaces any handler already on the item, so further ones must be added afterwards. The
  // captures are copies because the handler outlives this call. Without a setter no handler is
  // installed.
  if (setter) item.OnTextValueChanged = [=](const std::string& text) { setter(parse(text).value_or(fallback)); };
  return item;
}

template <class T>
DebugItem::Setter<T> Writes(const DebugConfigExtensions::Store& store, const DebugOption<T>& option) {
  // The lambda holds its own copies of the shared pointer and the option: the entry keeps the
  // store alive and does not depend on the caller's option, which may be gone when the value
  // changes.
  return [store, option](T value) { store->SetValue(option, std::move(value)); };
}

}  // namespace

DebugItem DebugItem::Readout(std::string title, std::string value, bool isPublic) {
  return {std::move(title), std::move(value), nullptr, isPublic};
}

// TextValue stays unset here. The overload with a value always sets it, and even an empty string
// then counts as present.
DebugItem DebugItem::Action(std::string title, std::function<void()> action, bool isPublic) {
  DebugItem item(std::move(title));
  item.ActionValue = std::move(action);
  item.Public = isPublic;
  return item;
}

DebugItem DebugItem::Action(std::string title, std::string value, std::function<void()> action, bool isPublic) {
  return {std::move(title), std::move(value), std::move(action), isPublic};
}

DebugItem DebugItem::Toggle(std::string title, std::function<bool()> getter, Setter<bool> setter, bool isPublic) {
  DebugItem item(std::move(title));
  item.ToggleGetter = std::move(getter);
  item.ToggleSetter = std::move(setter);
  item.Public = isPublic;
  return item;
}

DebugItem DebugItem::Integer(std::string title, std::string value, Setter<int> setter, int fallback, bool isPublic) {
  return Number(Readout(std::move(title), std::move(value), isPublic), ContentType::IntegerNumber, ParseInt,
                std::move(setter), fallback);
}

DebugItem DebugItem::Float(std::string title, std::string value, Setter<float> setter, float fallback, bool isPublic) {
  return Number(Readout(std::move(title), std::move(value), isPublic), ContentType::DecimalNumber, ParseFloat,
                std::move(setter), fallback);
}

DebugItem DebugItem::FloatSlider(std::string title, float current, float min, float max, Setter<float> setter,
                                 bool isPublic) {
  DebugItem item(std::move(title));
  item.TextContentType = ContentType::DecimalNumber;
  item.SliderActionValue = std::move(setter);
  // The limits and the current value are stored as given, with no clamping, so the caller must
  // pass a value within the range.
  item.MinValue = min;
  item.MaxValue = max;
  item.CurrentValue = current;
  item.Public = isPublic;
  return item;
}

DebugItem DebugItem::DropDown(std::string title, std::vector<std::string> options, int current, Setter<int> setter,
                              bool isPublic) {
  DebugItem item(std::move(title));
  item.DropDownOptions = std::move(options);
  item.DropdownActionValue = std::move(setter);
  // Not compared with the number of options; the caller has to pass one that fits them.
  item.CurrentDropDownValue = current;
  item.Public = isPublic;
  return item;
}

DebugItem DebugItem::String(std::string title, std::string value, Setter<std::string> setter, bool isPublic) {
  // The setter call returns a reference to the temporary readout, which is copied into the result
  // before the temporary ends.
  return Readout(std::move(title), std::move(value), isPublic).SetOnTextValueChangedAction(std::move(setter));
}

DebugItem& DebugItem::SetOnTextValueChangedAction(Setter<std::string> action) {
  // Wrapping an empty function would make the handler throw std::bad_function_call on the first
  // change of text.
  if (!action) return *this;
  // The present handler moves into the new one, so handlers nest and run in the order they were
  // added: after A and then B, a change runs A first. The first one added finds no earlier
  // handler, hence the test inside.
  OnTextValueChanged = [earlier = std::move(OnTextValueChanged), action = std::move(action)](const std::string& text) {
    if (earlier) earlier(text);
    action(text);
  };
  return *this;
}

namespace DebugConfigExtensions {

DebugItem Toggle(const Store& store, std::string title, const DebugOption<bool>& option, bool isPublic) {
  return DebugItem::Toggle(
      std::move(title), [store, option] { return store->GetValue(option); }, Writes(store, option), isPublic);
}

// The option's default is the fallback, so text that is no number writes that default to the store
// instead of leaving the old value. Float does the same.
DebugItem Integer(const Store& store, std::string title, const DebugOption<int>& option, bool isPublic) {
  return DebugItem::Integer(std::move(title), ToText(store->GetValue(option)), Writes(store, option),
                            option.DefaultValue, isPublic);
}

DebugItem Float(const Store& store, std::string title, const DebugOption<float>& option, bool isPublic) {
  return DebugItem::Float(std::move(title), ToText(store->GetValue(option)), Writes(store, option), option.DefaultValue,
                          isPublic);
}

DebugItem FloatSlider(const Store& store, std::string title, const DebugOption<float>& option, float minValue,
                      float maxValue, bool isPublic) {
  return DebugItem::FloatSlider(std::move(title), store->GetValue(option), minValue, maxValue, Writes(store, option),
                                isPublic);
}

// Needs no fallback, since the text goes to the store unparsed.
DebugItem String(const Store& store, std::string title, const DebugOption<std::string>& option, bool isPublic) {
  return DebugItem::String(std::move(title), store->GetValue(option), Writes(store, option), isPublic);
}

}  // namespace DebugConfigExtensions

}  // namespace Kestrel
