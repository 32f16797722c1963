/*
 * Clears the cache folder, the preferences and the persistent data folder, each inside one wrapper
 * that keeps a thrown error from reaching the next clear, and ends the run once all three have
 * been tried.
 */
#include "tools/debug/clear_data_helper.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "shared/services/crash_reporting.h"
#include "shared/services/logger.h"
#include "tools/debug/debug_installer.h"

namespace Kestrel {
namespace {

// Runs one clear; a failure is logged under the button's name, reported, and goes no further.
void Attempt(std::string_view name, const std::function<void()>& clear) {
  try {
    clear();
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[{}] -> {}", name, error.what()), LogContext::ProgressionDebugCtrl);
    CrashlyticsLogExceptionCmd::Execute(error);
  }
}

}  // namespace

void ClearDataHelper::ClearCache() {
  Attempt("OnBtnClearCacheClicked", [] { Files::Delete(DataDirectory::Cache()); });
}

void ClearDataHelper::ClearPlayer() {
  Attempt("OnBtnClearPlayerPrefsClicked", [] {
    // Read before DeleteAll and written back after it, so a stored 1 is still 1 afterwards; a
    // missing flag comes back as a stored 0.
    const int debugLogs = Preferences::GetInt(DebugLogsKey, 0);
    Preferences::DeleteAll();
    Preferences::Save();
    Preferences::SetInt(DebugLogsKey, debugLogs);
    Preferences::Save();
  });
}

void ClearDataHelper::ClearDataFolder() {
  Attempt("OnBtnClearDataFolder", [] { Files::Delete(DataDirectory::Persistent()); });
}

void ClearDataHelper::ClearAllData() {
  ClearCache();
  ClearPlayer();
  ClearDataFolder();
  EndAfterWipe();
}

void ClearDataHelper::EndAfterWipe() {
  // This save has to come before StopWrites, after which it would no longer reach the disk.
  Preferences::Save();
  Files::StopWrites();
  QuitApplicationCmd::Execute();
}

}  // namespace Kestrel
