/*
 * Decides once, at start, whether the two dots are shown. Both decisions go through one helper
 * that differs only in the configuration field it reads, and the progression's return-to-lobby
 * flag must be set for either.
 */
#include "meta/puzzles/ui/settings_breadcrumbs.h"

#include "gameplay/core/game_states.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_progression.h"

namespace Kestrel {
namespace {

// Only in a game, and only where the configuration names that dot.
bool BreadcrumbDue(const IQPuzzleProgressionDataModel& progression, bool IQPuzzleBreadcrumbConfigDataModel::* dot) {
  if (GameStates::Get().GameMode() == GameModes::None) return false;
  const auto config = GetBreadrcumbConfigQry::Execute();
  // The member pointer picks the dot's own switch, so with only homeBreadcrumb on, the Home dot
  // may show while the gear's stays off. Without a configuration neither shows.
  return config && (*config).*dot && progression.returnToLobbyBreadcrumbActive;
}

}  // namespace

bool IQPuzzleSettingsCollectionNotificationCtrl::ShouldSettingsNotificationBeActive(
    const IQPuzzleProgressionDataModel& progression) const {
  return BreadcrumbDue(progression, &IQPuzzleBreadcrumbConfigDataModel::settingsBreadcrumb);
}

bool IQPuzzleSettingsCollectionNotificationCtrl::ShouldHomeNotificationBeActive(
    const IQPuzzleProgressionDataModel& progression) const {
  return BreadcrumbDue(progression, &IQPuzzleBreadcrumbConfigDataModel::homeBreadcrumb);
}

void IQPuzzleSettingsCollectionNotificationCtrl::OnStart() {
  const IQPuzzleProgressionDataModel* progression = IQPuzzleProgressionState::IQPuzzleProgressionDataModel();
  // Without a progression both nodes keep the state that they already have.
  if (!progression) return;
  if (settingsNotification) settingsNotification->SetActive(ShouldSettingsNotificationBeActive(*progression));
  if (homeButtonNotification) homeButtonNotification->SetActive(ShouldHomeNotificationBeActive(*progression));
}

}  // namespace Kestrel
