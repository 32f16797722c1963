/*
 * Offers the frame-rate, logging and diagnostics rows, and applies the switches when the debug
 * configuration changes. The switches only store a value; OnDebugConfigUpdated passes it on to the
 * graph and the live ops service. The other rows act at the press, finding the log service or the
 * console at that moment, so either may appear after the page was built.
 */
#include "tools/debug/performance_debug_category.h"

#include "app/services/debug_log.h"
#include "engine/scene/scenes.h"
#include "platform/system.h"
#include "shared/debug/offline_debug_state.h"
#include "shared/services/logger.h"
#include "tools/debug/frame_rate_graph.h"
#include "tools/debug/log_console.h"

namespace Kestrel::DebugMenu {
namespace {

// Runs a request of the chat log service, or warns that there is none yet.
void WithLogService(std::string_view attempt, void (ILogService::*send)()) {
  // The attempt is logged first, so the log shows the press even when no service is there. The
  // member pointer lets both requests share this check.
  ZentrioLogger::Log(attempt);
  if (const auto service = LogCtrl::CurrentLogService())
    ((*service).*send)();
  else
    Log::Warning("Log Service is not available. Please wait and try again few seconds later.");
}

void OpenLogConsole() {
  // Searches inactive nodes too, so a console whose node is switched off is still found.
  if (LogConsole* console = Scenes::Get().Find<LogConsole>(Search::IncludeInactive))
    console->Open();
  else
    ZentrioLogger::Log("[PerformanceDebugCategory] -> No log console: this is not a debug install");
}

}  // namespace

std::vector<DebugItem> PerformanceDebugCategory::GetCategoryItems() {
  const auto openCrashReporting = [this] {
    // Checked at the press: until the menu has set the action, the button does nothing.
    if (openNewScreenAction) openNewScreenAction(crashlyticsDebugCategory);
  };
  // "Set FPS" writes straight to the display and not to the debug configuration, unlike the
  // switches above it.
  return {
      DebugConfigExtensions::Toggle(debugConfig, "Show FPS Counter", FPSCounter),
      DebugConfigExtensions::Toggle(debugConfig, "Show Advanced Metrics", AdvancedMetrics),
      DebugConfigExtensions::Toggle(debugConfig, "Show Live Ops Logs", LiveOpsLogs),
      DebugItem::Integer(
          "Set FPS", ToText(Platform::Display::Get().targetFrameRate),
          [](int rate) { Platform::Display::Get().targetFrameRate = rate; }, 0),
      DebugItem::Action("Send Remote Config", &SendRemoteConfig),
      DebugItem::Action("Send Storage Folder", &SendStorageFolder),
      DebugItem::Action("Open Log Console", &OpenLogConsole),
      DebugItem::Action("Disable Offline Debug", &OfflineDebugState::DisableOfflineDebug),
      DebugItem::Action("Crashlytics", openCrashReporting),
  };
}

void PerformanceDebugCategory::OnDebugConfigUpdated() {
  // Both of the graph's settings are applied at every update, whichever option changed. Without a
  // graph in the scenes they are skipped, while the live ops logs are still set below.
  if (FrameRateGraph* graph = Scenes::Get().Find<FrameRateGraph>(Search::IncludeInactive)) {
    graph->SetShown(debugConfig->GetValue(FPSCounter));
    graph->SetAdvancedMetrics(debugConfig->GetValue(AdvancedMetrics));
  }
  liveOpsService->SetDebugLogsEnabled(debugConfig->GetValue(LiveOpsLogs));
}

void PerformanceDebugCategory::SendRemoteConfig() {
  WithLogService("Try SendRemoteConfig", &ILogService::SendRemoteConfig);
}

void PerformanceDebugCategory::SendStorageFolder() { WithLogService("Try SendStorage", &ILogService::SendStorage); }

}  // namespace Kestrel::DebugMenu
