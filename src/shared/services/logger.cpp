/*
 * Builds the game's log lines and sends them through the service held in ZentrioLogger, by default
 * one that writes to the engine's log. Texts get their tags here, while exceptions go to the
 * service as they are.
 */
#include "shared/services/logger.h"

#include "engine/core/strings.h"

#define TEXT_OF(...) #__VA_ARGS__
// The extra step expands LOG_CONTEXTS before it becomes text; TEXT_OF alone would give just that
// name.
#define EXPANDED_TEXT_OF(list) TEXT_OF(list)

namespace Kestrel {
namespace {

std::string Tag(LogContext context) {
  // Split once, on first use. The enum comes from the same list, so a value is also its index:
  // FlowerSpawnCtrl is 1 in both.
  static const std::vector<std::string> names = Split(EXPANDED_TEXT_OF(LOG_CONTEXTS), ", ");
  return context == LogContext::None ? "" : "[" + names.at(static_cast<int>(context)) + "]";
}

std::string Line(std::string_view text, LogContext context1, LogContext context2) {
  return fmt::format("[JQ]{}{} {}", Tag(context1), Tag(context2), text);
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

std::shared_ptr<IZentrioLoggerService> ZentrioLogger::DefaultLoggerService() {
  return std::make_shared<EngineLoggerService>();
}

}  // namespace Kestrel
