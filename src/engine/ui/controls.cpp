/*
 * Implements the controls that hold a value. Player input ends in the same setters that code
 * calls; they bring the value into range, store it and raise OnValueChanged only if it differs and
 * notification is wanted. Toggle and Dropdown update their looks when set or enabled, while Slider
 * and TextField do so every LateUpdate. TextField stores UTF-8 but edits decoded code points, and
 * caret_ counts those, not bytes.
 */
#include "engine/ui/controls.h"

#include "engine/core/time.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace Engine {
namespace {

constexpr float kCaretWidth = 4;
constexpr double kBlinkSeconds = 1;

int Length(std::string_view text) { return static_cast<int>(DecodeUtf8(text).size()); }

std::u32string Printable(std::string_view text) {
  std::u32string codePoints = DecodeUtf8(text);
  std::erase_if(codePoints, IsControlCharacter);
  return codePoints;
}

}  // namespace

void Toggle::SetOn(bool isOn, Notify notify) {
  if (std::exchange(isOn_, isOn) == isOn) return;
  Show();
  if (notify == Notify::Yes) OnValueChanged.Raise(isOn);
}

void Toggle::OnPointerClick(const Pointer&) {
  if (IsInteractable()) SetOn(!isOn_);
}

void Toggle::Show() {
  if (whenOn) whenOn->SetActive(isOn_);
  if (whenOff) whenOff->SetActive(!isOn_);
}

void Slider::SetValue(float value, Notify notify) {
  // The clamp below would turn NaN into minValue, because comparisons with NaN are false, so it is
  // dropped here.
  if (std::isnan(value)) return;
  value = std::max(minValue, std::min(wholeNumbers ? std::nearbyint(value) : value, maxValue));
  if (std::exchange(value_, value) != value && notify == Notify::Yes) OnValueChanged.Raise(value);
}

void Slider::OnPointerDown(const Pointer& pointer) {
  Control::OnPointerDown(pointer);
  OnDrag(pointer);
}

void Slider::OnDrag(const Pointer& pointer) {
  if (!IsInteractable()) return;
  const Rect track = GetNode().LocalRect();
  const float x = GetNode().WorldToLocal(pointer.position).x;
  // On a track from -100 to 100, x = 50 is a share of 0.75, which a range of 0 to 10 makes 7.5.
  // Rounding and limits are left to SetValue.
  SetValue(Lerp(minValue, maxValue, InverseLerp(track.min.x, track.max.x, x)));
}

void Slider::LateUpdate() {
  // Worked out anew each frame, so a changed minValue or maxValue moves the knob as well.
  const float share = InverseLerp(minValue, maxValue, value_);
  if (fill) fill->anchorMax.x = share;
  if (knob) knob->anchorMin.x = knob->anchorMax.x = share;
}

void TextField::SetValue(std::string_view value, Notify notify) {
  std::u32string kept = Printable(value);
  if (characterLimit > 0 && std::ssize(kept) > characterLimit) kept.resize(characterLimit);
  // A shorter value pulls the caret back to its end, since Edit needs a position inside the text.
  caret_ = std::min<int>(caret_, kept.size());
  const std::string encoded = EncodeUtf8(kept);
  if (std::exchange(value_, encoded) != encoded && notify == Notify::Yes) OnValueChanged.Raise(encoded);
}

bool TextField::IsEditing() const { return Input::Get().KeyboardOwner() == this; }

void TextField::BeginEdit() {
  if (IsEditing() || readOnly || !IsActiveAndEnabled() || !IsInteractable()) return;
  Input::Get().SetKeyboardOwner(this);
  MoveCaret(Length(value_));
  OnBeginEdit.Raise();
}

void TextField::EndEdit() {
  if (IsEditing()) Input::Get().SetKeyboardOwner(nullptr);
}

// Listeners get a copy, so one that sets the value does not alter the text the others receive.
void TextField::OnKeyboardLost() { OnEndEdit.Raise(std::string(value_)); }

void TextField::OnDisable() {
  Control::OnDisable();
  EndEdit();
}

void TextField::OnPointerClick(const Pointer& pointer) {
  BeginEdit();
  if (!IsEditing() || !label) return;
  const float x = label->GetNode().WorldToLocal(pointer.position).x;
  // The caret goes after each character whose centre lies left of the tap: with centres at 10, 30
  // and 50, a tap at 35 gives index 2.
  int index = 0;
  while (index < label->CharacterCount() && label->CharacterRect(index).Center().x < x) ++index;
  MoveCaret(index);
}

void TextField::OnKey(Key key) {
  switch (key) {
    case Key::Enter: OnSubmit.Raise(std::string(value_)); [[fallthrough]];
    case Key::Back: return EndEdit();
    case Key::Backspace: return caret_ > 0 ? Edit(caret_ - 1, 1, "") : void();
    case Key::Delete: return Edit(caret_, 1, "");
    case Key::Left: return MoveCaret(caret_ - 1);
    case Key::Right: return MoveCaret(caret_ + 1);
    case Key::Home: return MoveCaret(0);
    case Key::End: return MoveCaret(Length(value_));
  }
}

void TextField::OnText(std::string_view utf8) {
  // One character outside the set refuses the whole insertion: "12a" adds nothing to a number
  // field.
  const char* allowed = contentType == ContentType::IntegerNumber ? "-0123456789" : "-.0123456789";
  if (contentType == ContentType::Standard || utf8.find_first_not_of(allowed) == utf8.npos) Edit(caret_, 0, utf8);
}

// Replaces count characters at from, which must lie within the text. With a limit of 5, inserting
// "xyz" at 2 in "abcd" has room for one character, giving "abxcd" and caret 3.
void TextField::Edit(int from, int count, std::string_view replacement) {
  std::u32string edited = DecodeUtf8(value_).erase(from, count), inserted = Printable(replacement);
  // At the limit it is the new text that is refused, not the end of the old.
  if (characterLimit > 0) inserted = inserted.substr(0, std::max<int>(characterLimit - std::ssize(edited), 0));
  // Set before SetValue, whose listeners may shorten the value again; setting it afterwards could
  // leave the caret past the end.
  caret_ = from + static_cast<int>(inserted.size());
  caretMovedAt_ = Time::Get().real;
  SetValue(EncodeUtf8(edited.insert(from, inserted)));
}

void TextField::MoveCaret(int index) {
  caret_ = std::clamp(index, 0, Length(value_));
  // Restarts the blink, so the caret is lit for the first half second after a move.
  caretMovedAt_ = Time::Get().real;
}

void TextField::LateUpdate() {
  if (placeholder) placeholder->SetEnabled(value_.empty());
  if (!label) return;
  // The text is set before ShowCaret, which measures the label's characters.
  label->text = value_;
  label->style.richText = label->style.wrap = false;
  ShowCaret();
}

void TextField::ShowCaret() {
  Node& labelNode = label->GetNode();
  // Stays 0 when not editing or when the text fits, which brings the label back. Otherwise, with a
  // view from -100 to 100 and the caret at 130, a scroll of 0 becomes -30, just enough to show it
  // at the right edge.
  float scroll = 0;
  if (IsEditing()) {
    if (!caretNode_) {
      caretNode_ = labelNode.AddChild("Caret");
      caretNode_->Add<Image>();
    }
    const Rect place = label->CharacterRect(caret_), view = labelNode.LocalRect();
    caretNode_->size = {kCaretWidth, label->FontSize()};
    caretNode_->SetLocalPosition(place.At(Anchor::Left));
    const bool lit = std::fmod(Time::Get().real - caretMovedAt_, kBlinkSeconds) < kBlinkSeconds / 2;
    caretNode_->Get<Image>()->color = lit ? label->color : kClear;
    // The label slides as little as it must to keep the caret in view.
    if (label->Bounds().Width() > view.Width())
      scroll = std::max(view.min.x - place.min.x, std::min(scroll_, view.max.x - place.min.x));
  }
  if (caretNode_) caretNode_->SetActive(IsEditing());
  // Only the change in scroll is added, so the label keeps whatever position it was otherwise
  // given.
  labelNode.position.x += scroll - std::exchange(scroll_, scroll);
}

void Dropdown::SetValue(int index, Notify notify) {
  // With no options the upper bound is still 0, so the index becomes 0 and the caption empty.
  index = std::clamp<int>(index, 0, std::max<int>(std::ssize(options) - 1, 0));
  if (label) label->text = options.empty() ? "" : options[index];
  if (std::exchange(value_, index) != index && notify == Notify::Yes) OnValueChanged.Raise(index);
}

void Dropdown::OnEnable() {
  list->SetActive(false);
  // Refreshes the caption and fits the index to the current options without telling listeners.
  SetValue(value_, Notify::No);
}

void Dropdown::OnPointerClick(const Pointer&) {
  // The tap flips the list; if that closed it, there is nothing to build.
  if (!IsInteractable() || !list->SetActive(!list->IsActiveSelf()).IsActiveSelf()) return;
  list->DestroyChildren();
  for (int index = 0; index < std::ssize(options); ++index) {
    Node& item = Instantiate(*list, itemTemplate);
    item.name = options[index];
    Handle(item.Find<Text>())->text = options[index];
    if (Node* mark = item.FindNode("Checkmark")) mark->SetActive(index == value_);
    // The list closes before SetValue, so listeners to OnValueChanged find it already hidden.
    Handle(item.Find<Button>())->OnClick(*this, [this, index] {
      list->SetActive(false);
      SetValue(index);
    });
  }
}

}  // namespace Engine
