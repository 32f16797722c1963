/*
 * Passes exceptions, breadcrumbs and keys on to the crash reporter. Every call to it runs inside
 * TryReport, which turns a thrown std::exception into a false result.
 */
#include "shared/services/crash_reporting.h"

#include "kit/core/game_server_models.h"
#include "kit/core/sdk.h"
#include "platform/crash_reports.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

// Of the callers, the one for the level address looks at the result and logs a failure; the others
// drop it without a trace.
bool TryReport(auto report) {
  try {
    report();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void CrashlyticsLogExceptionCmd::Execute(const std::exception& exception) {
  TryReport([&] { Platform::CrashReports::RecordException(exception.what()); });
}

void CrashlyticsLogCmd::Execute(std::string message) {
  TryReport([&] { Platform::CrashReports::Log(std::move(message)); });
}

void SetCrashMetadataCmd::Execute(const std::string& key, const std::string& value) {
  TryReport([&] { Corvane::SDK::SetCrashMetadata(key, value); });
}

void SetCrashMetadataJourneyLevelURLCmd::Execute(const std::string& journeyLevelsUrl) {
  if (journeyLevelsUrl.empty()) return;
  if (!TryReport([&] { Corvane::SDK::SetCrashMetadata("journeyLevelsUrl", journeyLevelsUrl); }))
    ZentrioLogger::LogError("", LogContext::SetCrashMetadataJourneyLevelURLCmd);
}

void SetCrashlyticsMetaDataCtrl::OnStart() {
  // Without a config the key is not set at all, so a missing key differs from a false one.
  if (const auto config = Corvane::GameServerConfig::Load())
    SetCrashMetadataCmd::Execute("isProdBuild",
                                 ToText(config->Environment() == Corvane::ServerEnvironment::Production));
}

}  // namespace Kestrel
