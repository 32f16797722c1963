/*
 * Keeps short histories of breadcrumbs and errors in the shared state, and writes both to the log
 * when an error is recorded.
 */
#include "platform/crash_reports.h"

#include "platform/recorded_calls.h"

namespace Engine::Platform {

void CrashReports::Log(std::string breadcrumb) { KeepLatest(Get().breadcrumbs, std::move(breadcrumb), kKept); }

void CrashReports::RecordException(std::string description) {
  const auto pair = [](const auto& key) { return key.first + "=" + key.second; };
  // Qualified, because plain Log would name the member function here.
  Engine::Log::Warning("Non-fatal error: {}\n  keys: {}\n  breadcrumbs: {}", description,
                       Join(Get().customKeys, ", ", pair), Join(Get().breadcrumbs, " | "));
  KeepLatest(Get().exceptions, std::move(description), kKept);
}

void CrashReports::ForceCrash(std::string_view reason) {
  Engine::Log::Error("Fatal error forced: {}", reason);
  // abort need not flush open streams, so the line above could be lost without this.
  std::fflush(nullptr);
  std::abort();
}

}  // namespace Engine::Platform
