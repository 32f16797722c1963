/*
 * Keeps the label's first text as a template and fills it anew on each SetText, so earlier
 * fillings never pile up.
 */
#include "shared/debug/debug_menu_label.h"

#include "platform/system.h"

namespace Kestrel {

void DebugMenuLabelCtrl::OnCreate() {
  if (label) initialText = label->text;
}

void DebugMenuLabelCtrl::SetText(std::string text) {
  // Kept even without a label, so CopyToClipboard still has it.
  formatText = std::move(text);
  if (!label) return;
  const bool blank = std::ranges::all_of(initialText, [](unsigned char c) { return std::isspace(c); });
  label->text = blank ? formatText : fmt::format(fmt::runtime(initialText), formatText);
}

void DebugMenuLabelCtrl::CopyToClipboard() const { Platform::System::SetClipboard(formatText); }

}  // namespace Kestrel
