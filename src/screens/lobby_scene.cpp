#include "app/services/notification_badges.h"
#include "app/services/review_us.h"
#include "app/services/screen_analytics.h"
#include "app/shell/state_ctrls.h"
#include "gameplay/session/mode_entry.h"
#include "screens/review_popup.h"
#include "screens/scene_audio.h"
#include "screens/scene_builders.h"
#include "screens/scopes.h"
#include "screens/theme/widgets.h"

namespace Kestrel {

void BuildLobbyScene(Node& root) {
  root.Add<MainMenuLifetimeScope>();
  AddSceneAudio(root, SceneMusic::Menu);
  root.Add<TriggerScreenShownMainMenuHomeBtnCtrl>();
  auto& classicShown = root.Add<TriggerScreenShownMainMenuClassicBtnCtrl>();
  Node& screen = Ui::Screen(root, "Lobby");
  Ui::At(Ui::Logo(screen), Anchor::Top, {0, -240});

  auto& firstState = root.Add<SetAppStateOnStartCtrl>();
  firstState.state = "main-menu";
  firstState.useForcedValue = true;
  root.Add<TriggerPopupSequenceOnStartCtrl>().state = "main-menu";

  // PENDING(lobby): the best score, settings, and ClassicNewGameButtonCtrl in place of this loader
  Button& classic = Ui::At(Ui::PrimaryButton(screen, "Classic", Term("Lobby/Classic")), Anchor::Bottom, {0, 400})
                        .OnClick(classicShown, &TriggerScreenShownMainMenuClassicBtnCtrl::TriggerEvent)
                        .OnClick(root, [] {
                          LifetimeScope::Root().Resolve<IGameplayModeLoader>()->EnterGameMode(GameModes::Classic);
                        });

  // TODO(journey): the journey button's dot.
  auto& badges = root.Add<TutorialRedDotNotificationCtrl>();
  badges.usedInScene = TutorialRedDotNotificationCtrl::SceneNames::MainMenu;
  badges.notificationObjsClassic = {Ui::RedDot(classic.GetNode()).SetActive(false)};
  // TODO(journey): the journey's pages raise the request for this prompt once they have revealed what they had to.
  root.Add<TriggerReviewUsOnAppStartCtrl>();
  BuildReviewPopup(screen);
}

}  // namespace Kestrel
