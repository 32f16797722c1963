// The log module's other pieces: an output through the kit's logger, and an older family of time-stamped lines.
// The module offers these to games; nothing in this game calls them.
#pragma once

#include "shared/services/logger.h"

namespace Kestrel {

// Obeys the kit's log level.
struct SDKZentrioLoggerService : EngineLoggerService {
  void LogError(std::string_view text) override;
  void Log(std::string_view text) override;
};

// Lines with a time stamp and an optional colour, written through ZentrioLogger.
struct DebugLogger {
  static void Log(std::string_view message, std::optional<Color> colour = {});
  static void LogError(std::string_view message, std::optional<Color> colour = {});
  // Real seconds since the start.
  static std::string GetTimestamp();
  // Drops all but infos and errors.
  static void LogInternal(std::string_view message, LogLevel logType);
};

}  // namespace Kestrel
