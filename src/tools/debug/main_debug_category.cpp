/*
 * Builds the first page's rows and carries out a switch of the server environment. Choosing an
 * environment runs a fixed sequence: wipe the data, store the override if one is needed, end the
 * app. The "Delete All Data" row goes to the helper's ClearAllData instead of the private wipe
 * used here.
 */
#include "tools/debug/main_debug_category.h"

#include "engine/assets/asset_bundle.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "kit/core/game_server_models.h"
#include "kit/core/logging.h"
#include "shared/services/logger.h"
#include "shared/shell/utilities.h"
#include "tools/debug/debug_widgets.h"

namespace Kestrel::DebugMenu {
namespace {

using Corvane::ServerEnvironment;

// The settings' environment, with a stored override in force.
ServerEnvironment CurrentEnvironment() {
  // Without settings to load, production is assumed.
  const auto config = Corvane::GameServerConfig::Load();
  return config ? config->Environment() : ServerEnvironment::Production;
}

// One at a time, so that one that cannot be deleted leaves the rest to go.
void DeleteEach(const std::vector<Files::Path>& entries) {
  for (const Files::Path& entry : entries) {
    try {
      Files::Delete(entry);
    } catch (const FileError& error) {
      // Only file errors are caught here; the loop then goes on with the next entry.
      ZentrioLogger::LogError(error.what());
    }
  }
}

}  // namespace

std::vector<DebugItem> MainDebugCategory::GetCategoryItems() {
  const auto helper = clearDataHelper;
  std::vector<DebugItem> items{
      DebugConfigExtensions::Toggle(debugConfig, "Show Debug Config", ShowDebugConfig),
      DebugConfigExtensions::Toggle(debugConfig, "Show SDK Logs", ShowSdkLogs),
      EnumDropDown<ServerEnvironment>("Environment", static_cast<int>(CurrentEnvironment()),
                                      [this](int index) { OnDropdownValueChanged(index); }),
      DebugConfigExtensions::Toggle(debugConfig, "Enable Interstitials", EnableInterstitials),
      DebugItem::Action("Delete All Data", [helper] { helper->ClearAllData(); }),
  };
  // Copied, not moved, so the registered pages are still there when the page is built again.
  items.insert(items.end(), CategoriesItems.begin(), CategoriesItems.end());
  return items;
}

void MainDebugCategory::OnDebugConfigUpdated() {
  using Level = Corvane::Logger::Level;
  Corvane::Logger::SetLogLevel(debugConfig->GetValue(ShowSdkLogs) ? Level::Info : Level::None);
}

void MainDebugCategory::OnDropdownValueChanged(int index) {
  ZentrioLogger::Log(fmt::format("Selected Environment: {}", ServerEnvironment{index}));
  // The wipe comes before the new override is stored, or it would take that with it. Ending the
  // app comes last, once the override is in place.
  DeleteAllData();
  ChangeServerEnvironment(index);
  ClearDataHelper::EndAfterWipe();
}

void MainDebugCategory::DeleteAllData() {
  ZentrioLogger::Log("Delete all data");
  // Loaded bundles are let go before the stored files are deleted.
  AssetBundle::UnloadAll();
  clearDataHelper->ClearCache();
  DeleteEach(Files::ListFolders(DataDirectory::Persistent()));
  DeleteEach(Files::List(DataDirectory::Persistent()));
  Preferences::DeleteAll();
  ZentrioLogger::Log("All data deleted successfully");
}

// Read after the wipe, so that an override stored before no longer counts.
void MainDebugCategory::ChangeServerEnvironment(int index) {
  // With environment 0 configured, choosing 1 stores 1 for both the live ops and the game server;
  // choosing 0 stores nothing, as the next start uses it anyway.
  if (index == static_cast<int>(CurrentEnvironment())) return;
  LiveOpsUtils::SetEnvironmentOverride(index);
  GameServerUtils::SetEnvironmentOverride(index);
}

}  // namespace Kestrel::DebugMenu
