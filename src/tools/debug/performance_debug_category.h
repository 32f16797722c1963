// The developer menu's page of performance and diagnostics: the frame-rate graph, the live-operations client's logs,
// the frame rate, the reports to the debug chat, the log console, and the way to the crash-reporting page. Its
// switches act only through changes made while the page is open: nothing applies them at start-up.
#pragma once

#include "liveops/game/live_ops_service.h"
#include "shared/debug/debug_options.h"
#include "tools/debug/crashlytics_debug_category.h"

namespace Kestrel::DebugMenu {

// The page shares its name with the options that it shows, which features read without it.
class PerformanceDebugCategory : public BaseDebugCategory, public Kestrel::PerformanceDebugCategory {
 public:
  PerformanceDebugCategory(std::shared_ptr<IDebugConfig> debugConfig, std::shared_ptr<ILiveOpsService> liveOpsService,
                           std::shared_ptr<CrashlyticsDebugCategory> crashlyticsDebugCategory)
      : BaseDebugCategory(std::move(debugConfig)),
        liveOpsService(std::move(liveOpsService)),
        crashlyticsDebugCategory(std::move(crashlyticsDebugCategory)) {}
  explicit PerformanceDebugCategory(Container& container)
      : PerformanceDebugCategory(container.Resolve<IDebugConfig>(), container.Resolve<ILiveOpsService>(),
                                 container.Resolve<CrashlyticsDebugCategory>()) {}

  std::string ScreenName() const override { return "Performance"; }
  std::vector<DebugItem> GetCategoryItems() override;
  void OnDebugConfigUpdated() override;

  // Each writes a warning while there is no chat log service.
  static void SendRemoteConfig();
  static void SendStorageFolder();

 private:
  std::shared_ptr<ILiveOpsService> liveOpsService;
  std::shared_ptr<CrashlyticsDebugCategory> crashlyticsDebugCategory;
};

}  // namespace Kestrel::DebugMenu
