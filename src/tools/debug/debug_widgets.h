// The small widgets of the developer screens: a label that fills its own text in as a format, the app's version, the
// button that stamps a crash-report key, and a drop-down over the names of an enumeration.
#pragma once

#include "engine/ui/controls.h"
#include "engine/ui/text.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {

class DebugMenuLabelCtrl : public Component {
 public:
  Handle<Text> label;

  // Shown as it is, or as {0} of the label's first text when that was not blank.
  void SetText(std::string text);
  void CopyToClipboard() const;

  std::string formatText;  // As last given.

 protected:
  void OnCreate() override;

 private:
  std::string initialText;
};

class SetAppVersionTextCtrl : public Component {
 public:
  Handle<Text> text;

 protected:
  void OnStart() override;
};

// Leaves a crash-report key with the time of the tap, so that a report shows that a developer asked for it.
class ForceGameFailBtnCtrl : public Palefern::BaseBtnCtrl {
 public:
  static constexpr std::string_view CrashKey = "DebugFailedClicked";

  void OnBtnClicked() override;
};

namespace RichTextDropdownExt {

// The names of the enumeration's values, in their order, become options after those it has.
template <NamedEnum T>
void PopulateDropdownWithEnum(Dropdown& dropdown) {
  for (const T value : EnumValues<T>()) dropdown.options.push_back(EnumName(value));
}

}  // namespace RichTextDropdownExt

// A drop-down that offers an enumeration's values by name. What is shown first, and what a choice does, is the
// subclass's.
template <NamedEnum T>
class BaseEnumDropdown : public Component {
 public:
  Handle<Dropdown> dropdown;

 protected:
  virtual int GetDefaultIndex() = 0;
  virtual void OnDropdownValueChanged(int index) = 0;

  void OnCreate() override {
    if (!dropdown) return;
    InitializeEnum(*dropdown);
    dropdown->OnValueChanged.Subscribe(*this, [this](int index) { OnDropdownValueChanged(index); });
  }
  void OnDestroy() override {
    if (dropdown) dropdown->OnValueChanged.Unsubscribe(*this);
  }

 private:
  void InitializeEnum(Dropdown& target) {
    target.options.clear();
    RichTextDropdownExt::PopulateDropdownWithEnum<T>(target);
    target.SetValue(GetDefaultIndex(), Notify::No);
  }
};

}  // namespace Kestrel
