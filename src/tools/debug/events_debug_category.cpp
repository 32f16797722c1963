/*
 * Builds the menu items that wipe stored data through the injected helper or move the player along
 * the journey. Levels are shown and entered from 1 while JourneyState counts from 0, so the
 * readout adds one and the jump takes one off.
 */
#include "tools/debug/events_debug_category.h"

#include "meta/journey/core/journey_state.h"
#include "shared/services/logger.h"

namespace Kestrel {

std::vector<DebugItem> EventsDebugCategory::GetCategoryItems() {
  // Each wipe action captures its own shared pointer, so the helper stays alive as long as the
  // items do.
  const auto helper = clearDataHelper;
  return {
      DebugItem::Readout("Warning!", "PLEASE RESTART THE GAME AFTER TAPPING ANY OF THESE BUTTONS"),
      DebugItem::Action("ClearCache (Asset Bundles and Files)", [helper] { helper->ClearCache(); }),
      DebugItem::Action("Delete Preferences (Kit and Game)", [helper] { helper->ClearPlayer(); }),
      DebugItem::Action("Delete Data Folder (Kit and Game Files)", [helper] { helper->ClearDataFolder(); }),
      DebugItem::Integer("Journey Level", ToText(JourneyState::CurrentLevelIndex() + 1), &GoToJourneyLevel, 0),
      DebugItem::Action("Complete Current Journey",
                        [] {
                          ZentrioLogger::Log("OnCompleteCurrentJourneyClicked");
                          JourneyState::CompleteAllLevels();
                        }),
  };
}

void EventsDebugCategory::GoToJourneyLevel(int levelNumber) {
  const int levels = JourneyState::GetLevelCount();
  // With 40 levels, 1 to 40 pass and become 0 to 39 below; an empty journey refuses every number.
  if (levelNumber < 1 || levelNumber > levels)
    return ZentrioLogger::LogError(
        fmt::format("[OnJourneyLevelChanged] -> Level {} is not in the journey of {} levels", levelNumber, levels),
        LogContext::ProgressionDebugCtrl);
  JourneyState::GoToLevel(levelNumber - 1);
}

}  // namespace Kestrel
