/*
 * Keeps parts of the main menu in step with state held elsewhere: a button follows the scroll
 * position, the daily button follows the server's setting, and the logo depends on whether a new
 * journey was just loaded.
 */
#include "meta/lobby/menu/main_menu.h"

#include "engine/ui/scroll_view.h"
#include "meta/journey/saga/saga_state.h"
#include "shared/content/game_server_state.h"

namespace Kestrel {

void MainMenuBtnCtrl::OnEnable() {
  if (scrollRect) Listen(this, scrollRect->OnValueChanged, &MainMenuBtnCtrl::OnScrollRectValueChanged);
}

void MainMenuBtnCtrl::OnScrollRectValueChanged(Vec2 /*position*/) {
  // The range includes its start but not its end, so with ranges 0 to 0.5 and 0.5 to 1, position
  // 0.5 selects only the second. A range that is to include position 1 must end above 1.
  if (!scrollRect) return;
  // An overscroll goes past the ends.
  const float position = Clamp01(scrollRect->NormalizedPosition().x);
  (_range.x <= position && position < _range.y ? SelectedFromScrollPos : UnselectedFromScrollPos).Raise();
}

void MainMenuConfigHandlerCtrl::OnEnable() {
  Listen(this, GameServerState::Get().GameServerConfig.IsDailyModeActive.ValueChanged,
         &MainMenuConfigHandlerCtrl::IsDailyModeActiveOnValueChanged);
}

void MainMenuConfigHandlerCtrl::IsDailyModeActiveOnValueChanged() {
  // Until the server has answered, the button stays as the scene left it.
  if (!GameServerState::Get().GameServerInitialised) return;
  SetDailyModeActive(GameServerState::Get().GameServerConfig.IsDailyModeActive.GetValue());
}

void MainMenuConfigHandlerCtrl::SetDailyModeActive(bool active) {
  if (btnDaily) btnDaily->SetActive(active);
}

void LobbyLogoAnimationCtrl::OnCreate() {
  // Read once on creation, so the logo does not change when the flag is cleared later.
  const bool still = SagaState::Get().JustLoadedNewJourney;
  CheckAndSetActive(staticLogo, still);
  CheckAndSetActive(animatedLogo, !still);
}

}  // namespace Kestrel
