#include "tools/debug/debug_installer.h"

#include "engine/scene/app.h"
#include "shared/services/logger.h"
#include "shared/services/saved_values.h"
#include "tools/debug/debug_screen_presenter.h"
#include "tools/debug/main_debug_category.h"

namespace Kestrel {

void DebugInstaller::Install(Container& builder) {
  builder.RegisterFactory<ISavedValue<DebugConfigSave>>([](Container& container) {
    return container.Resolve<ISavedValueFactory>()->Create<DebugConfigSave>("DebugConfig");
  });
  builder.Register<DebugConfigSavedValue>().As<IDebugConfig, IReadOnlyDebugConfig>();
  builder.Register<DebugScreenPresenter>();
  // dm-pages-a: ClearDataHelper
  SetupDebugCategories(builder);
}

void DebugInstaller::SetupDebugCategories(Container& builder) {
  builder.Register<DebugMenu::MainDebugCategory>();
  // dm-pages-b: PowerupsDebugCategory, ScoresDebugCategory, InvisibleHandDebugCategory
  // dm-pages-a: CrashlyticsDebugCategory
  // dm-pages-a: AdsDebugCategory
  // dm-pages-a: IdsDebugCategory
  // dm-pages-a: EventsDebugCategory
  // dm-pages-b: GameplayDebugCategory
  // dm-pages-a: PerformanceDebugCategory
  // dm-pages-b: LeaderboardsDebugCategory
}

void QuitApplicationCmd::Execute() {
  ZentrioLogger::Log("Quit application...");
  AppEvents::Get().quitRequested = true;
}

}  // namespace Kestrel
