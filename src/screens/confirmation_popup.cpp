/*
 * Builds a yes-or-no dialog and ties it to the app state. The controller gets the dialog's root,
 * texts and buttons to work with, and each notification of the state then shows or hides it.
 */
#include "screens/confirmation_popup.h"

#include "screens/theme/widgets.h"
#include "shared/shell/app_state.h"

namespace Kestrel {

ConfirmationPopupCtrl& BuildConfirmationPopup(Node& parent) {
  auto& popup = parent.AddChild("ConfirmationPopup").Stretch().Add<ConfirmationPopupCtrl>();
  const Ui::DialogParts dialog = Ui::Dialog(popup.GetNode(), "Confirmation", Term("Confirmation/Title"));
  popup.canvas = dialog.root;
  popup.headerText = dialog.title;
  popup.bodyText = Ui::Paragraph(dialog.content, "Body", "");
  // Side by side and of one size: the green one acts, the other takes the back key.
  Node& answers = Ui::Strip(dialog.content, "Answers", 40);
  constexpr Vec2 kAnswer{360, 148};
  popup.confirmButton =
      Ui::Sized(Ui::SecondaryButton(answers, "Confirm", Term("Confirmation/Yes"), Ui::Hue::Green), kAnswer);
  popup.denyButton =
      Ui::OnBackKey(Ui::Sized(Ui::SecondaryButton(answers, "Deny", Term("Confirmation/No"), Ui::Hue::Violet), kAnswer));
  // Hide runs for every state but the pop-up's own, so also when it was not showing.
  AppState::Subscribe(
      "", popup, [&popup] { AppState::GetState("") == ConfirmationPopupCtrl::State ? popup.Show() : popup.Hide(); });
  return popup;
}

}  // namespace Kestrel
