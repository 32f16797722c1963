#include "tools/debug/debug_widgets.h"

#include "platform/device.h"
#include "platform/system.h"
#include "shared/services/crash_reporting.h"

namespace Kestrel {

void DebugMenuLabelCtrl::OnCreate() {
  if (label) initialText = label->text;
}

void DebugMenuLabelCtrl::SetText(std::string text) {
  formatText = std::move(text);
  if (!label) return;
  const bool blank = std::ranges::all_of(initialText, [](unsigned char c) { return std::isspace(c); });
  label->text = blank ? formatText : fmt::format(fmt::runtime(initialText), formatText);
}

void DebugMenuLabelCtrl::CopyToClipboard() const { Platform::System::SetClipboard(formatText); }

void SetAppVersionTextCtrl::OnStart() {
  if (text) text->text = Platform::Device::Get().appVersion;
}

// The game never runs inside an editor, so the key is always set.
void ForceGameFailBtnCtrl::OnBtnClicked() {
  SetCrashMetadataCmd::Execute(std::string(CrashKey), DateTime::UtcNow().Format("MM/dd/yyyy h:mm:ss tt zz"));
}

}  // namespace Kestrel
