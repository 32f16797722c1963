/*
 * Writes log lines either straight to the kit's logger or through DebugLogger, which stamps and
 * optionally colours a message before ZentrioLogger gets it. DebugLogger's Log and LogError differ
 * only in the level they hand to LogInternal, which picks the ZentrioLogger method from it. The
 * tag colour functions append to a line the caller holds: opening tag, then the caller's text,
 * then the closing tag.
 */
#include "shared/services/log_extras.h"

#include "kit/core/logging.h"

namespace Kestrel {
namespace {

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
  // Clamped first, so that a channel fits in two hex digits: 0.2 gives 51, written 33, and 1.5
  // counts as 1 and gives FF.
  const auto byte = [](float channel) { return RoundToInt(Clamp01(channel) * 255); };
  return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", byte(colour->r), byte(colour->g), byte(colour->b), text);
}

}  // namespace

void SDKZentrioLoggerService::LogError(std::string_view text) { Corvane::Logger::LogError(text); }
void SDKZentrioLoggerService::Log(std::string_view text) { Corvane::Logger::Log(text); }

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
