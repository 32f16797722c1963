/*
 * Puts the leagues' debug helper behind menu rows: readouts and starting texts are asked of it
 * while the rows are built, and the callbacks call it again when a row is used. The helper is
 * resolved once and shared, and this class keeps no league state of its own. The tile count takes
 * a longer way, through ChangeGamePlayTileCount, because the counter on screen has to change with
 * it.
 */
#include "tools/debug/leaderboards_debug_category.h"

#include "meta/leagues/debug/leagues_debug_helper.h"
#include "meta/leagues/views/league_counter.h"

namespace Kestrel::DebugMenu {

using Corvane::LiveOps::EventModel;
using LeaderboardsModule::GameplayLiveOpsWidgetView;
using LeaderboardsModule::LeaguesDebugHelper;

namespace {

// Cut towards zero. What no int holds reads as a negative number, which the helper ignores.
int WholeMinutes(float minutes) {
  // So 2.9 gives 2 and -0.5 gives 0, while -1 and below give -1. As a float the largest int rounds
  // up to 2147483648, the first value that no longer fits, which is why the comparison is strict.
  // NaN fails both comparisons and gives -1 too; without the check the cast would be undefined for
  // such values.
  return minutes > -1 && minutes < static_cast<float>(std::numeric_limits<int>::max()) ? static_cast<int>(minutes) : -1;
}

}  // namespace

LeaderboardsDebugCategory::LeaderboardsDebugCategory(Container& container)
    : BaseDebugCategory(container.Resolve<IDebugConfig>()),
      leaguesDebugHelper(container.Resolve<LeaguesDebugHelper>()) {}

std::vector<DebugItem> LeaderboardsDebugCategory::GetCategoryItems() {
  // The callbacks keep this reference, not a share in the helper, so the rows rely on this
  // category staying alive.
  LeaguesDebugHelper& helper = *leaguesDebugHelper;
  // Taken once, so that both event readouts describe the same event.
  const std::optional<EventModel> event = helper.GetEventModel();
  // Reads one int field, named by a member pointer, and gives an empty text when there is no
  // event.
  const auto ofEvent = [&](int EventModel::* field) { return event ? ToText((*event).*field) : std::string(); };
  // The asynchronous operations are started, not awaited.
  const auto action = [&](const char* title, auto operation) {
    // Takes operations of differing return types, as the result is dropped. The member pointer is
    // copied into the callback, since the parameter is gone by the time of the press.
    return DebugItem::Action(title, [&helper, operation] { (helper.*operation)(); });
  };
  return {
      DebugItem::Readout("Is Feature Enabled", ToText(helper.IsFeatureEnabled())),
      DebugItem::Readout("Configuration ID", ofEvent(&EventModel::EventConfigurationId)),
      action("Start Leaderboard Event", &LeaguesDebugHelper::DownloadEventsAsync),
      DebugItem::Readout("Occurrence ID", ofEvent(&EventModel::Id)),
      action("Log Random Bot Name", &LeaguesDebugHelper::GetRandomBotNameAsync),
      action("Log App Stats", &LeaguesDebugHelper::LogAppStats),
      action("Open Leaderboard View", &LeaguesDebugHelper::OpenLeaderboardViewAsync),
      action("Open Profile Creation Popup", &LeaguesDebugHelper::OpenProfileCreationPopupViewAsync),
      action("Complete League", &LeaguesDebugHelper::CompleteActiveLeague),
      action("Complete League First", &LeaguesDebugHelper::CompleteActiveLeagueFirst),
      action("Complete League Last", &LeaguesDebugHelper::CompleteActiveLeagueLast),
      action("Show FTUE", &LeaguesDebugHelper::ShowFtue),
      DebugItem::Float(
          "Minutes Until Complete", ToText(helper.GetMinutesUntilCompleted()),
          [&helper](float minutes) { helper.SetMinutesUntilCompleted(WholeMinutes(minutes)); }, 0),
      DebugItem::Integer(
          "Set Player Score", ToText(helper.GetPlayerScore()), [&helper](int value) { helper.SetPlayerScore(value); },
          0),
      // Typed in, not read back: what the game's counter shows is the count.
      DebugItem::Integer(
          "Tiles Collected", "0", [this](int value) { ChangeGamePlayTileCount(value); }, 0),
      DebugItem::Integer(
          "Player Position", ToText(helper.GetPlayerPosition()),
          [&helper](int position) { helper.SetPlayerPosition(position); }, 0),
      DebugItem::Integer(
          "Unlock Progress", ToText(helper.GetCurrentUnlockValue()),
          [&helper](int value) { helper.SetUnlockValue(value); }, 0),
  };
}

void LeaderboardsDebugCategory::ChangeGamePlayTileCount(int value) {
  GameplayLiveOpsWidgetView* widget = Scenes::Get().Find<GameplayLiveOpsWidgetView>();
  // Returns before the helper is touched, so the helper's count and the counter on screen change
  // together or not at all.
  if (!widget) return;
  leaguesDebugHelper->SetGamePlayTileCount(value);
  widget->SetScore(value);
}

}  // namespace Kestrel::DebugMenu
