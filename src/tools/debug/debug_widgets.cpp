#include "tools/debug/debug_widgets.h"

#include "platform/device.h"
#include "shared/services/crash_reporting.h"

namespace Kestrel {

void SetAppVersionTextCtrl::OnStart() {
  if (text) text->text = Platform::Device::Get().appVersion;
}

// The game never runs inside an editor, so the key is always set.
void ForceGameFailBtnCtrl::OnBtnClicked() {
  SetCrashMetadataCmd::Execute(std::string(CrashKey), DateTime::UtcNow().Format("MM/dd/yyyy h:mm:ss tt zz"));
}

void DebugTextsFoldCtrl::Update() {
  if (!info || !source || !headline || !tab || !panel) return;
  const std::string& text = info->text.empty() ? source->text : info->text;
  const std::string first = text.substr(0, text.find('\n'));
  const bool shown = info->GetNode().IsActiveSelf() && !text.empty();
  if (headline->text != first) headline->text = first;
  tab->SetActive(shown && !open_);
  panel->SetActive(shown && open_);
}

}  // namespace Kestrel
