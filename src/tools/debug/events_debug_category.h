// The developer menu's page of the player's progress: wiping stored data, and moving the journey by hand. A wipe takes
// effect on the next start, which the page asks for.
#pragma once

#include "tools/debug/clear_data_helper.h"
#include "tools/debug/debug_category.h"

namespace Kestrel {

class EventsDebugCategory : public BaseDebugCategory {
 public:
  EventsDebugCategory(std::shared_ptr<IDebugConfig> debugConfig, std::shared_ptr<ClearDataHelper> clearDataHelper)
      : BaseDebugCategory(std::move(debugConfig)), clearDataHelper(std::move(clearDataHelper)) {}
  explicit EventsDebugCategory(Container& container)
      : EventsDebugCategory(container.Resolve<IDebugConfig>(), container.Resolve<ClearDataHelper>()) {}

  std::string ScreenName() const override { return "Progression Events"; }
  std::vector<DebugItem> GetCategoryItems() override;

  // The level as the page shows it, counted from 1. A number outside the journey is refused with a log.
  static void GoToJourneyLevel(int levelNumber);

 private:
  std::shared_ptr<ClearDataHelper> clearDataHelper;
};

}  // namespace Kestrel
