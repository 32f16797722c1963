// The small widgets of the developer screens: the app's version, the button that stamps a crash-report key, and a
// drop-down over the names of an enumeration, with the menu's entry that shows one.
#pragma once

#include "engine/ui/controls.h"
#include "engine/ui/text.h"
#include "shared/debug/debug_menu_label.h"
#include "shared/palefern/view_ctrls.h"
#include "tools/debug/debug_info_cell.h"

namespace Kestrel {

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

// The diagnostics and the debug buttons over a screen fold into a tab in the screen's top left corner, which stays
// clear of what the screen shows: it reads the diagnostics' first line, or `caption` while they are hidden. A tap on it
// opens the texts whole over the screen, at the type's least size, above the buttons' rows along its bottom edge; a
// tap beside them folds them again. The labels and the strip are the debug controller's, which also says whether they
// show.
class DebugTextsFoldCtrl : public Component {
 public:
  // A list longer than its place runs on in `more`, beside it, each then half the place's width.
  Handle<Text> info, more, source, headline;
  Handle<Node> tab, panel;
  // The strip of debug buttons, and the column over it, bottom up, of the rows that the screen's features add.
  Handle<Node> buttons, rows;
  std::string caption;
  float margin = 0, sourceHeight = 0;

  void Toggle() { open_ = !open_; }

 protected:
  void Update() override;

 private:
  void PlaceTexts();
  void LayOutColumns();

  bool open_ = false;
  std::string laidOut_;  // The list as the columns were last laid out for.
  float floor_ = -1;     // The texts' lower edge as they were last placed.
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
  // A drop-down given here is filled in even when the component is added to a node that is already running.
  explicit BaseEnumDropdown(Handle<Dropdown> target = {}) : dropdown(std::move(target)) {}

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

// The developer menu's drop-down over T: the row's drop-down offers T's names, shows the current choice first and
// hands each choice's index to the setter.
template <NamedEnum T>
class EnumDropdownCtrl final : public BaseEnumDropdown<T> {
 public:
  EnumDropdownCtrl(Handle<Dropdown> target, int current, DebugItem::Setter<int> setter)
      : BaseEnumDropdown<T>(std::move(target)), current_(current), setter_(std::move(setter)) {}

 protected:
  int GetDefaultIndex() override { return current_; }
  void OnDropdownValueChanged(int index) override {
    if (setter_) setter_(index);
  }

 private:
  int current_;
  DebugItem::Setter<int> setter_;
};

// A menu entry that chooses one of T's values by its name.
template <NamedEnum T>
DebugItem EnumDropDown(std::string title, int current, DebugItem::Setter<int> setter, bool isPublic = false) {
  std::vector<std::string> names;
  for (const T value : EnumValues<T>()) names.push_back(EnumName(value));
  DebugItem item = DebugItem::DropDown(std::move(title), std::move(names), current, setter, isPublic);
  item.CellControl = [current, setter](Node& row) -> Component* {
    const DebugInfoCell* cell = row.Get<DebugInfoCell>();
    if (!cell || !cell->DropDownOptions) return nullptr;
    return &cell->DropDownOptions->GetNode().Add<EnumDropdownCtrl<T>>(cell->DropDownOptions, current, setter);
  };
  return item;
}

}  // namespace Kestrel
