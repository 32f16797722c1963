/*
 * Fills the app's container with what the developer menu resolves later: the options' store, the
 * presenter and the pages. The presenter gathers the pages bound to IDebugCategory with ResolveAll
 * and asks for MainDebugCategory by its own type, so the way a page is registered decides whether
 * it gets a button on the main page. Quitting is no more than a flag raised in AppEvents.
 */
#include "tools/debug/debug_installer.h"

#include "engine/scene/app.h"
#include "shared/services/logger.h"
#include "shared/services/saved_values.h"
#include "tools/debug/ads_debug_category.h"
#include "tools/debug/debug_screen_presenter.h"
#include "tools/debug/events_debug_category.h"
#include "tools/debug/gameplay_debug_category.h"
#include "tools/debug/ids_debug_category.h"
#include "tools/debug/invisible_hand_debug_category.h"
#include "tools/debug/leaderboards_debug_category.h"
#include "tools/debug/main_debug_category.h"
#include "tools/debug/performance_debug_category.h"

namespace Kestrel {

void DebugInstaller::Install(Container& builder) {
  builder.RegisterFactory<ISavedValue<DebugConfigSave>>([](Container& container) {
    return container.Resolve<ISavedValueFactory>()->Create<DebugConfigSave>("DebugConfig");
  });
  builder.Register<DebugConfigSavedValue>().As<IDebugConfig, IReadOnlyDebugConfig>();
  builder.Register<DebugScreenPresenter>();
  builder.Register<ClearDataHelper>();
  SetupDebugCategories(builder);
}

void DebugInstaller::SetupDebugCategories(Container& builder) {
  // Not bound to IDebugCategory: the presenter would otherwise list the main page as a button on
  // itself.
  builder.Register<DebugMenu::MainDebugCategory>();
  // Sub-pages, opened from the pages above them.
  builder.Register<DebugMenu::PowerupsDebugCategory>();
  builder.Register<DebugMenu::ScoresDebugCategory>();
  builder.Register<DebugMenu::InvisibleHandDebugCategory>();
  builder.Register<CrashlyticsDebugCategory>();
  // The main page lists these in this order.
  builder.Register<AdsDebugCategory>().As<IDebugCategory>();
  builder.Register<IdsDebugCategory>().As<IDebugCategory>();
  builder.Register<EventsDebugCategory>().As<IDebugCategory>();
  builder.Register<DebugMenu::GameplayDebugCategory>().As<IDebugCategory>();
  builder.Register<DebugMenu::PerformanceDebugCategory>().As<IDebugCategory>();
  builder.Register<DebugMenu::LeaderboardsDebugCategory>().As<IDebugCategory>();
}

void QuitApplicationCmd::Execute() {
  ZentrioLogger::Log("Quit application...");
  // Raises the flag and returns, so code after the call still runs; callers can't count on the
  // process ending here.
  AppEvents::Get().quitRequested = true;
}

}  // namespace Kestrel
