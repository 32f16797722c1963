/*
 * Builds the journey pop-up hidden and lets an app state open and close it. The dialog is visible
 * while the JourneyPopupCtrl context is "show" and hidden in its other states. The play button,
 * the close button and a loader for the main menu are handed to the controller on the dialog's
 * root.
 */
#include "screens/journey_popup.h"

#include "app/services/screen_analytics.h"
#include "meta/journey/views/journey_widgets.h"
#include "meta/lobby/menu/classic_new_game_button.h"
#include "screens/theme/widgets.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {

void BuildJourneyPopup(Node& screen) {
  const Ui::DialogParts dialog = Ui::Dialog(screen, "JourneyPopup", Term("JourneyPopup/Title"), Ui::Hue::Green);
  dialog.root.SetActive(false);
  auto& shown = screen.Add<TriggerScreenShownJourneyPopupCtrl>();
  // The capture binds the node itself, since the local dialog struct is gone by the time this
  // runs.
  AppState::Subscribe(JourneyPopupCtrl::Context, dialog.root, [&root = dialog.root, &shown] {
    const bool open = AppState::GetState(JourneyPopupCtrl::Context) == "show";
    // Tested before the root is switched, so a repeated "show" does not report the screen twice.
    if (open && !root.IsActiveSelf()) shown.TriggerEvent();
    root.SetActive(open);
  });

  // The journey's first picture, once its bundle is open.
  Node& frame = Ui::Sized(Ui::Picture(dialog.content, "Frame", "ui/well"), {560, 560}).GetNode();
  auto& thumbnail = frame.Add<JourneyThumbnailCtrl>();
  thumbnail.imgThumbnail = frame.AddChild("Picture").Stretch({24, 24}).Add<Image>();
  thumbnail.imgThumbnail->preserveAspect = true;
  dialog.content.Add<JourneyTextNameCtrl>().txtJourneyName =
      Ui::Label(dialog.content, "JourneyName", "", Theme::kTitle);
  Ui::Paragraph(dialog.content, "Text", Term("JourneyPopup/Text"));

  auto& popup = dialog.root.Add<JourneyPopupCtrl>();
  popup.btnPlay = Ui::PrimaryButton(dialog.content, "StartJourney", Term("JourneyPopup/Play"));
  popup.btnClose = Ui::CloseButton(dialog);
  popup.loadMainMenuCtrl = dialog.root.Add<LoadSceneCtrl>();
  popup.loadMainMenuCtrl->sceneNameToLoad = SceneNames::MainMenu;
}

}  // namespace Kestrel
