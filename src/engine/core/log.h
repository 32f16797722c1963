// The log that all other loggers end in. It goes to a size-limited file and to listeners, never to the terminal
// unless the environment variable QUENDRIX_LOG is set.
#pragma once

#include "engine/core/std.h"

namespace Engine {

template <class... Args>
class Event;

enum class LogLevel { Info, Warning, Error, Exception };

namespace Log {

void Write(LogLevel level, std::string_view text);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

// Appends from now on to this file. When it outgrows the limit it is renamed to `<file>.1` and begun again.
void OpenFile(const std::filesystem::path& file, std::uintmax_t sizeLimit = 2 << 20);

// Raised for each line, except those that a listener writes itself.
Event<LogLevel, std::string_view>& OnLine();

}  // namespace Log

// Logs and counts an exception that no game code caught.
void ReportFault(std::exception_ptr error);
int FaultCount();
std::string Describe(std::exception_ptr error);

// Runs a callback so that an exception leaving it is reported and the game goes on.
void Guarded(auto&& callback) {
  try {
    callback();
  } catch (...) {
    ReportFault(std::current_exception());
  }
}

}  // namespace Engine
