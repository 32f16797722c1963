#include "shared/services/logger.h"

#include "engine/core/strings.h"
#include "kit/core/logging.h"

#define TEXT_OF(...) #__VA_ARGS__
#define EXPANDED_TEXT_OF(list) TEXT_OF(list)

namespace Kestrel {
namespace {

std::string Tag(LogContext context) {
  static const std::vector<std::string> names = Split(EXPANDED_TEXT_OF(LOG_CONTEXTS), ", ");
  return context == LogContext::None ? "" : "[" + names.at(static_cast<int>(context)) + "]";
}

std::string Line(std::string_view text, LogContext context1, LogContext context2) {
  return fmt::format("[JQ]{}{} {}", Tag(context1), Tag(context2), text);
}

std::string_view ContextColor(LogContext context) {
  switch (context) {
    case LogContext::LogicLayer: return "FF0000";
    case LogContext::VisualLayer: return "00FFFF";
    case LogContext::Sequencer: return "FF00FF";
    case LogContext::Tile: return "00FF00";
    default: return "FFFFFF";
  }
}

std::string Stamped(std::string_view message, std::optional<Color> colour) {
  const std::string text = fmt::format("[{}][JQ]{}", DebugLogger::GetTimestamp(), message);
  if (!colour) return text;
  const auto byte = [](float channel) { return RoundToInt(Clamp01(channel) * 255); };
  return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", byte(colour->r), byte(colour->g), byte(colour->b), text);
}

}  // namespace

void EngineLoggerService::LogException(std::exception_ptr exception) {
  if (exception) Engine::Log::Write(LogLevel::Exception, Describe(exception));
}
void EngineLoggerService::LogError(std::string_view text) { Engine::Log::Write(LogLevel::Error, text); }
void EngineLoggerService::Log(std::string_view text) { Engine::Log::Write(LogLevel::Info, text); }

void ZentrioLogger::Log(std::string_view text, Context context1, Context context2) {
  Get().LoggerService->Log(Line(text, context1, context2));
}

void ZentrioLogger::LogError(std::string_view text, Context context1, Context context2) {
  Get().LoggerService->LogError(Line(text, context1, context2));
}

void ZentrioLogger::LogException(std::exception_ptr exception) { Get().LoggerService->LogException(exception); }

void SDKZentrioLoggerService::LogError(std::string_view text) { Corvane::Logger::LogError(text); }
void SDKZentrioLoggerService::Log(std::string_view text) { Corvane::Logger::Log(text); }

std::shared_ptr<IZentrioLoggerService> ZentrioLogger::DefaultLoggerService() {
  return std::make_shared<EngineLoggerService>();
}

void ZentrioLogger::AppendTagColor(std::string& line, Context context) {
  line += fmt::format("<color=#{}>", ContextColor(context));
}

void ZentrioLogger::CloseTagColor(std::string& line) { line += "</color>"; }

void DebugLogger::Log(std::string_view message, std::optional<Color> colour) {
  LogInternal(Stamped(message, colour), LogLevel::Info);
}

void DebugLogger::LogError(std::string_view message, std::optional<Color> colour) {
  LogInternal(Stamped(message, colour), LogLevel::Error);
}

std::string DebugLogger::GetTimestamp() { return ToText(static_cast<float>(Time::Get().real)); }

void DebugLogger::LogInternal(std::string_view message, LogLevel logType) {
  if (logType == LogLevel::Error) ZentrioLogger::LogError(message);
  if (logType == LogLevel::Info) ZentrioLogger::Log(message);
}

}  // namespace Kestrel
