// The kit's log. All of its loggers share one level, which lets only errors through until somebody raises it, and a
// message below the level is not even built.
// The kit offers this to games; this game uses it in part.
//
//   SDK::Logger().Info("[CRVSDK][Ads] Loaded {}", slot);
#pragma once

#include "prelude.h"

namespace Corvane::Logging {

enum class LogLevel { Error, Warning, Info, Verbose };

inline constexpr std::string_view SdkTag = "CRVSDK";

class LoggerSettings {
 public:
  LoggerSettings();

  // A level that the platform asked for at launch wins over the one that is set.
  LogLevel Level() const { return override_.value_or(level_); }
  void SetLevel(LogLevel level) { level_ = level; }

 private:
  std::optional<LogLevel> override_;
  LogLevel level_ = LogLevel::Error;
};

class ILogger {
 public:
  explicit ILogger(std::string prefix = "") : Prefix(std::move(prefix)) {}

  bool IsEnabled(LogLevel level) const;
  void Log(LogLevel level, std::string_view message) const;

  template <class... Args>
  void Error(fmt::format_string<const Args&...> format, const Args&... args) const {
    Format(LogLevel::Error, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void Warning(fmt::format_string<const Args&...> format, const Args&... args) const {
    Format(LogLevel::Warning, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void Info(fmt::format_string<const Args&...> format, const Args&... args) const {
    Format(LogLevel::Info, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void Verbose(fmt::format_string<const Args&...> format, const Args&... args) const {
    Format(LogLevel::Verbose, format, fmt::make_format_args(args...));
  }
  // For an exception that the kit caught and goes on from; it is no fault of the frame loop.
  void Exception(std::exception_ptr error = std::current_exception()) const;

  std::string Prefix;
  bool Enabled = true;

 private:
  void Format(LogLevel level, fmt::string_view format, fmt::format_args args) const;
};

class LoggerFactory {
 public:
  static LoggerFactory& Default() { return Static<LoggerFactory>(); }

  const ILogger& GetDefaultLogger() { return GetLogger({}); }
  // Its lines begin "[Tag][Tag] ", or "[Tag][Tag]<TypeName> ". Equal prefixes give the same logger.
  const ILogger& GetLogger(const std::vector<std::string_view>& tags, std::string_view typeName = "");

  LoggerSettings Settings;

 private:
  std::map<std::string, ILogger> loggers_;
};

}  // namespace Corvane::Logging

namespace Corvane {

// The static front over the same level. Its None is as quiet as the kit gets, which still shows errors.
struct Logger {
  enum class Level { None, Error, Warning, Info, Verbose };

  static Level LogLevel();
  static void SetLogLevel(Level level);

  static void LogError(std::string_view message);
  static void LogWarning(std::string_view message);
  static void Log(std::string_view message);
  static void LogVerbose(std::string_view message);
};

struct Logs : StaticState<Logs> {
  // The logger of that name, whose prefix and switch its users may set.
  static Logging::ILogger& LogGroup(const std::string& name) { return Get().groups[name]; }

  std::map<std::string, Logging::ILogger> groups;
};

}  // namespace Corvane
