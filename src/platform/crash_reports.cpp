#include "platform/crash_reports.h"

namespace Engine::Platform {
namespace {

void Keep(std::vector<std::string>& latest, std::string entry) {
  if (latest.size() == CrashReports::kKept) latest.erase(latest.begin());
  latest.push_back(std::move(entry));
}

}  // namespace

void CrashReports::Log(std::string breadcrumb) { Keep(Get().breadcrumbs, std::move(breadcrumb)); }

void CrashReports::RecordException(std::string description) {
  const auto pair = [](const auto& key) { return key.first + "=" + key.second; };
  Engine::Log::Warning("Non-fatal error: {}\n  keys: {}\n  breadcrumbs: {}", description,
                       Join(Get().customKeys, ", ", pair), Join(Get().breadcrumbs, " | "));
  Keep(Get().exceptions, std::move(description));
}

}  // namespace Engine::Platform
