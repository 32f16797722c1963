// The controls that hold a value. Each raises OnValueChanged when the value really changes, by the player's hand or by
// its setter, unless the setter is told not to.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/button.h"

namespace Engine {

class Text;

enum class Notify { No, Yes };

class Toggle : public Control {
 public:
  explicit Toggle(bool isOn = false) : isOn_(isOn) {}

  Handle<Node> whenOn, whenOff;  // Optional; active only in that state.
  Event<bool> OnValueChanged;

  bool IsOn() const { return isOn_; }
  void SetOn(bool isOn, Notify notify = Notify::Yes);

  void OnPointerClick(const Pointer&) override;

 protected:
  void OnEnable() override { Show(); }

 private:
  void Show();

  bool isOn_;
};

// Runs from the left edge of its node to the right.
class Slider : public Control, public IDragHandler {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  // Optional children. The slider moves the fill's right anchor and both of the knob's.
  Handle<Node> fill, knob;
  Event<float> OnValueChanged;

  float Value() const { return value_; }
  void SetValue(float value, Notify notify = Notify::Yes);

  void OnPointerDown(const Pointer& pointer) override;
  void OnDrag(const Pointer& pointer) override;

 protected:
  void LateUpdate() override;

 private:
  float value_ = 0;
};

// One line of editable text. A tap starts editing; Enter, the back key or a press elsewhere ends it.
class TextField : public Control, public IKeyHandler {
 public:
  // Shows the value, never as rich text, on a node below the field's. Put a RectClip above it if the value can be
  // wider.
  Handle<Text> label;
  Handle<Text> placeholder;  // Optional; shown while the value is empty.
  int characterLimit = 0;    // 0 for none.
  bool readOnly = false;
  // Limits what can be typed.
  enum class ContentType { Standard = 0, IntegerNumber = 2, DecimalNumber = 3 } contentType = ContentType::Standard;
  Event<> OnBeginEdit;
  Event<const std::string&> OnValueChanged, OnEndEdit;
  Event<const std::string&> OnSubmit;  // Enter, before OnEndEdit.

  const std::string& Value() const { return value_; }
  // Drops control characters, and whatever is over the limit.
  void SetValue(std::string_view value, Notify notify = Notify::Yes);
  bool IsEditing() const;
  void BeginEdit();
  void EndEdit();

  void OnPointerClick(const Pointer& pointer) override;
  void OnKey(Key key) override;
  void OnText(std::string_view utf8) override;
  void OnKeyboardLost() override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Edit(int from, int count, std::string_view replacement);
  void MoveCaret(int index);
  void ShowCaret();

  std::string value_;
  int caret_ = 0;  // In characters.
  double caretMovedAt_ = 0;
  float scroll_ = 0;
  Handle<Node> caretNode_;
};

// One of several captions. A tap opens the list, and a tap on an item chooses it and closes the list. Each item is
// named by its option, so that a tap can name it, and the chosen one shows its "Checkmark".
class Dropdown : public Control {
 public:
  std::vector<std::string> options;
  Handle<Text> label;  // Shows the chosen option.
  Handle<Node> list;   // Active only while open; it holds the items.
  // With a Button and a Text, and optionally a node "Checkmark", active only on the chosen option.
  std::function<Node&(Node& parent)> itemTemplate;
  Event<int> OnValueChanged;

  int Value() const { return value_; }
  void SetValue(int index, Notify notify = Notify::Yes);

  void OnPointerClick(const Pointer&) override;

 protected:
  void OnEnable() override;

 private:
  int value_ = 0;
};

}  // namespace Engine
