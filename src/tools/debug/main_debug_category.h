// The developer menu's first page: the switches for the whole app, the game server's environment, the wipe of all
// data, and a button for each registered page. Switching the environment wipes all data too, and both wipes end the
// app, so that the next start begins afresh.
#pragma once

#include "shared/debug/debug_options.h"
#include "tools/debug/clear_data_helper.h"
#include "tools/debug/debug_category.h"

namespace Kestrel::DebugMenu {

class MainDebugCategory : public BaseDebugCategory, public Kestrel::MainDebugCategory {
 public:
  MainDebugCategory(std::shared_ptr<IDebugConfig> debugConfig, std::shared_ptr<ClearDataHelper> clearDataHelper)
      : BaseDebugCategory(std::move(debugConfig)), clearDataHelper(std::move(clearDataHelper)) {}
  explicit MainDebugCategory(Container& container)
      : MainDebugCategory(container.Resolve<IDebugConfig>(), container.Resolve<ClearDataHelper>()) {}

  // Filled by the presenter before the page is shown.
  std::vector<DebugItem> CategoriesItems;

  std::string ScreenName() const override { return "Main"; }
  std::vector<DebugItem> GetCategoryItems() override;
  // Sets the kit's log level from "Show SDK Logs".
  void OnDebugConfigUpdated() override;

  // Wipes all data, keeps the chosen environment for the next start unless it is the configured one, and quits.
  void OnDropdownValueChanged(int index);

 private:
  void DeleteAllData();
  static void ChangeServerEnvironment(int index);

  std::shared_ptr<ClearDataHelper> clearDataHelper;
};

}  // namespace Kestrel::DebugMenu
