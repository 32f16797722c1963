// The log and the assertions of the visual-object kit, whose lines carry the kit's name.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "prelude.h"

namespace Corvane::Ui {

struct Logger {
  // A context node is named after the message.
  static void Log(std::string_view message, const Node* context = nullptr) { Write(LogLevel::Info, message, context); }
  static void LogWarning(std::string_view message, const Node* context = nullptr) {
    Write(LogLevel::Warning, message, context);
  }
  static void LogError(std::string_view message, const Node* context = nullptr) {
    Write(LogLevel::Error, message, context);
  }

 private:
  static void Write(LogLevel level, std::string_view message, const Node* context);
};

// These check nothing unless the build defines VOZAZOZODE_ENABLE_ASSERT.
struct Assert {
  static std::string GetFormattedMessage(std::string_view message) { return fmt::format("[Vozazozode] {}", message); }

  static void IsTrue([[maybe_unused]] bool condition, [[maybe_unused]] std::string_view message) {
#ifdef VOZAZOZODE_ENABLE_ASSERT
    if (!condition) throw std::logic_error(GetFormattedMessage(message));
#endif
  }
  static void IsFalse(bool condition, std::string_view message) { IsTrue(!condition, message); }
  static void IsNotNull(const void* object, std::string_view message) { IsTrue(object != nullptr, message); }
};

inline void Logger::Write(LogLevel level, std::string_view message, const Node* context) {
  Engine::Log::Write(level, Assert::GetFormattedMessage(message) + (context ? " (" + context->Path() + ")" : ""));
}

}  // namespace Corvane::Ui
