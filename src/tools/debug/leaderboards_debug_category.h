// The developer menu's page of the leagues: what the league event is, and the ways to start, move and end the
// player's league. Readouts of the event stay empty until one has been loaded; what needs a league does nothing
// without one.
#pragma once

#include "tools/debug/debug_category.h"

namespace Kestrel::LeaderboardsModule {
class LeaguesDebugHelper;
}

namespace Kestrel::DebugMenu {

class LeaderboardsDebugCategory : public BaseDebugCategory {
 public:
  explicit LeaderboardsDebugCategory(Container& container);

  std::string ScreenName() const override { return "Leaderboards"; }
  std::vector<DebugItem> GetCategoryItems() override;

  // Only in a game that shows the league's counter, which then shows the value.
  void ChangeGamePlayTileCount(int value);

 private:
  std::shared_ptr<LeaderboardsModule::LeaguesDebugHelper> leaguesDebugHelper;
};

}  // namespace Kestrel::DebugMenu
