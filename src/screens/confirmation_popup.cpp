#include "screens/confirmation_popup.h"

#include "app/shell/app_state.h"
#include "screens/theme/widgets.h"

namespace Kestrel {

ConfirmationPopupCtrl& BuildConfirmationPopup(Node& parent) {
  auto& popup = parent.AddChild("ConfirmationPopup").Stretch().Add<ConfirmationPopupCtrl>();
  const Ui::DialogParts dialog = Ui::Dialog(popup.GetNode(), "Confirmation", Term("Confirmation/Title"));
  popup.canvas = dialog.root;
  popup.headerText = dialog.title;
  popup.bodyText = Ui::Paragraph(dialog.content, "Body", "");
  popup.confirmButton = Ui::PrimaryButton(dialog.content, "Confirm", Term("Confirmation/Yes"));
  popup.denyButton =
      Ui::OnBackKey(Ui::SecondaryButton(dialog.content, "Deny", Term("Confirmation/No"), Ui::Hue::Violet));
  AppState::Subscribe(
      "", popup, [&popup] { AppState::GetState("") == ConfirmationPopupCtrl::State ? popup.Show() : popup.Hide(); });
  return popup;
}

}  // namespace Kestrel
