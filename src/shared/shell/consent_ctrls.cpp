#include "shared/shell/consent_ctrls.h"

#include "platform/application.h"
#include "platform/system.h"

namespace Kestrel {

void GdprPopupCtrl::AgreeClicked() {
  agreeButton->interactable = false;
  onClickAgreeButton.Raise();
}

void GdprPopupCtrl::HandleLinkSelection(int linkIndex) const {
  const std::string url = linkIndex == 0 ? tosUrl : linkIndex == 1 ? privacyUrl : "";
  if (!url.empty()) Platform::System::OpenUrl(url);
}

// Only a press opens a link: a mouse merely passing over it must not start the browser.
void GdprPopupCtrl::LateUpdate() {
  const Input& input = Input::Get();
  if (!input.pointerPressed) return;
  if (const auto link = bodyText->LinkAt(input.pointer.pressPosition)) HandleLinkSelection(link->index);
}

void ForceUpdatePopupCtrl::UpdateClicked() {
  Platform::System::OpenUrl(fmt::format("market://details?id={}", Platform::kAppIdentifier));
}

}  // namespace Kestrel
