/*
 * Builds the privacy and forced-update dialogs in full with the scene, and leaves it to the app
 * state to show them. Each builder fills a dialog, hands its button to the controller on the
 * dialog's root, and ends in ShowOnlyIn, which ties that root's visibility to one state name.
 */
#include "screens/splash_dialogs.h"

#include "kit/core/support.h"
#include "screens/theme/widgets.h"
#include "shared/shell/app_state.h"
#include "shared/shell/consent_ctrls.h"
#include "shared/shell/splash_popups.h"

namespace Kestrel {
namespace {

// The state is captured by copy, because the parameter is gone by the time the callback runs. The
// node is captured by reference, so it must outlive its subscription.
void ShowOnlyIn(Node& dialog, std::string state) {
  dialog.SetActive(false);
  AppState::Subscribe("", dialog, [&dialog, state] { dialog.SetActive(AppState::GetState("") == state); });
}

}  // namespace

void BuildPrivacyDialog(Node& screen) {
  const Ui::DialogParts dialog = Ui::Dialog(screen, "Privacy", Term("Privacy/Title"));
  Ui::Icon(dialog.content, "Shield", "icons/shield", 200, Theme::kQuietText);

  auto& popup = dialog.root.Add<GdprPopupCtrl>();
  popup.bodyText = Ui::Paragraph(dialog.content, "Body", Term("Privacy/Body"));
  popup.agreeButton = Ui::PrimaryButton(dialog.content, "Agree", Term("Privacy/Agree"));
  popup.tosUrl = Corvane::SupportConfig::Instance().TermsAndConditionsUrl;
  popup.privacyUrl = Corvane::SupportConfig::Instance().PrivacyPolicyUrl;
  ShowOnlyIn(dialog.root, SplashStates::PrivacyPopup);
}

void BuildForceUpdateDialog(Node& screen) {
  const Ui::DialogParts dialog = Ui::Dialog(screen, "ForceUpdate", Term("ForceUpdate/Title"), Ui::Hue::Blue);
  Ui::Icon(dialog.content, "Download", "icons/download", 200, Theme::kAccent);
  Ui::Paragraph(dialog.content, "Body", Term("ForceUpdate/Body"));
  dialog.root.Add<ForceUpdatePopupCtrl>().agreeButton =
      Ui::PrimaryButton(dialog.content, "Update", Term("ForceUpdate/Update"));
  ShowOnlyIn(dialog.root, SplashStates::ForceUpdatePopup);
}

}  // namespace Kestrel
