// The crash reporters: the engine's own, which takes metadata, and the vendor's service, which takes keys, breadcrumbs
// and non-fatal errors. The stand-in sends nothing anywhere. It writes each non-fatal error to the log, with the keys
// and breadcrumbs that a report would carry.
#pragma once

#include "prelude.h"

namespace Engine::Platform {

struct CrashReports : StaticState<CrashReports> {
  // Of breadcrumbs and of errors, only this many of the latest are kept.
  static constexpr std::size_t kKept = 64;

  static void Log(std::string breadcrumb);
  static void RecordException(std::string description);
  // Ends the process at once as a fatal error would, to test the reporting of crashes: the log says why, everything
  // written so far is flushed, and nothing else runs.
  [[noreturn]] static void ForceCrash(std::string_view reason);

  std::map<std::string, std::string> userMetadata;  // The engine's.
  std::map<std::string, std::string> customKeys;    // The service's.
  std::vector<std::string> breadcrumbs, exceptions;
};

}  // namespace Engine::Platform
