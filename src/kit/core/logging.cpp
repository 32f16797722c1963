/*
 * Filters messages by one shared level and passes the rest to the engine's log with the logger's
 * prefix. The Logger functions use the same level, but count it from 1 because their scale starts
 * with None.
 */
#include "kit/core/logging.h"

#include "platform/launch.h"

namespace Corvane::Logging {

LoggerSettings::LoggerSettings() {
  // A negative value means that the platform asked for no level; 0 is a real request, for errors
  // only.
  if (const int native = Platform::Launch::Get().nativeLogLevel; native >= 0) override_ = LogLevel{native};
}

bool ILogger::IsEnabled(LogLevel level) const { return Enabled && level <= LoggerFactory::Default().Settings.Level(); }

void ILogger::Log(LogLevel level, std::string_view message) const {
  if (!IsEnabled(level)) return;
  using Severity = Engine::LogLevel;
  // Verbose messages are written as Info too.
  const Severity severity = level == LogLevel::Error     ? Severity::Error
                            : level == LogLevel::Warning ? Severity::Warning
                                                         : Severity::Info;
  Engine::Log::Write(severity, Prefix + std::string(message));
}

// Skips both the level and the Enabled switch, and adds no prefix.
void ILogger::Exception(std::exception_ptr error) const {
  Engine::Log::Write(Engine::LogLevel::Exception, Describe(error));
}

void ILogger::Format(LogLevel level, fmt::string_view format, fmt::format_args args) const {
  if (IsEnabled(level)) Log(level, fmt::vformat(format, args));
}

const ILogger& LoggerFactory::GetLogger(const std::vector<std::string_view>& tags, std::string_view typeName) {
  std::string prefix;
  for (std::string_view tag : tags)
    if (!IsBlank(tag)) prefix += fmt::format("[{}]", tag);
  if (!typeName.empty()) prefix += fmt::format("<{}>", typeName);
  if (!prefix.empty()) prefix += ' ';
  // References into a std::map stay valid as it grows, so callers may keep the logger.
  return loggers_.try_emplace(prefix, prefix).first->second;
}

}  // namespace Corvane::Logging

namespace Corvane {

Logger::Level Logger::LogLevel() {
  return Level{static_cast<int>(Logging::LoggerFactory::Default().Settings.Level()) + 1};
}

void Logger::SetLogLevel(Level level) {
  // Info is 3 here and becomes 2. None would become -1 and is raised to 0, so it reads back as
  // Error.
  Logging::LoggerFactory::Default().Settings.SetLevel(Logging::LogLevel{std::max(static_cast<int>(level) - 1, 0)});
}

void Logger::LogError(std::string_view message) { Logging::ILogger().Log(Logging::LogLevel::Error, message); }
void Logger::LogWarning(std::string_view message) { Logging::ILogger().Log(Logging::LogLevel::Warning, message); }
void Logger::Log(std::string_view message) { Logging::ILogger().Log(Logging::LogLevel::Info, message); }
void Logger::LogVerbose(std::string_view message) { Logging::ILogger().Log(Logging::LogLevel::Verbose, message); }

}  // namespace Corvane
