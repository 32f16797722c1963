// Every line of the live-operations client goes through one logger, handed to each of its parts. Its ordinary lines
// can be switched off as a whole; its error lines cannot. Lines begin "[CRVLiveOps]", most with an area tag after it.
#pragma once

#include "prelude.h"

namespace Corvane::LiveOps {

class ILiveOpsLogger {
 public:
  virtual ~ILiveOpsLogger() = default;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void Log(std::string_view message) = 0;
  virtual void LogError(std::string_view message) = 0;
};

class BaseLiveOpsLogger : public ILiveOpsLogger {
 public:
  explicit BaseLiveOpsLogger(bool logging) : logging_(logging) {}

  bool Enabled() const final { return logging_; }
  void SetEnabled(bool enabled) final { logging_ = enabled; }
  void Log(std::string_view message) final {
    if (logging_) LogInternal(message);
  }
  void LogError(std::string_view message) final { LogErrorInternal(message); }

 protected:
  virtual void LogInternal(std::string_view message) = 0;
  virtual void LogErrorInternal(std::string_view message) = 0;

 private:
  bool logging_;
};

class EngineLiveOpsLogger final : public BaseLiveOpsLogger {
 public:
  using BaseLiveOpsLogger::BaseLiveOpsLogger;

 protected:
  void LogInternal(std::string_view message) override { Engine::Log::Write(LogLevel::Info, message); }
  void LogErrorInternal(std::string_view message) override { Engine::Log::Write(LogLevel::Error, message); }
};

// Writes a caught exception to the engine's log, where it is no fault of the frame loop.
inline void LogException(std::exception_ptr error = std::current_exception()) {
  Engine::Log::Write(LogLevel::Exception, Describe(error));
}

}  // namespace Corvane::LiveOps
