/*
 * Shows one of the lobby's two button rows, chosen by asking whether the puzzle feature is
 * revealed, at start and again when the reveal event is raised.
 */
#include "meta/puzzles/ui/main_menu_buttons.h"

#include "meta/lobby/menu/main_menu.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/puzzle_events.h"

namespace Kestrel {

void MainMenuBottomButtonContainerCtrl::OnEnable() {
  Listen(this, IQPuzzleEvents::Get().PuzzleFeatureRevealed, &MainMenuBottomButtonContainerCtrl::RefreshButtons);
}

void MainMenuBottomButtonContainerCtrl::RefreshButtons() {
  // Both rows go off first, so a reveal swaps them instead of leaving both on.
  DisableAllButtons();
  LobbyLogoAnimationCtrl::CheckAndSetActive(
      GetPuzzleFeatureRevealedQry::Execute() ? iqPuzzleEnabledButtonContainer : classicOnlyButtonContainer, true);
}

void MainMenuBottomButtonContainerCtrl::DisableAllButtons() {
  LobbyLogoAnimationCtrl::CheckAndSetActive(classicOnlyButtonContainer, false);
  LobbyLogoAnimationCtrl::CheckAndSetActive(iqPuzzleEnabledButtonContainer, false);
}

}  // namespace Kestrel
