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

}  // namespace Kestrel
