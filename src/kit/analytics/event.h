// The record that the analytics front end carries, and the two kinds of thing that it is handed to. They have a
// namespace of their own so that `Event` keeps meaning the engine's everywhere else.
#pragma once

#include "prelude.h"

namespace Corvane::Tracking {

using Label = std::optional<std::string>;

// Null, or values that all copies of an event share: whoever keeps the payload sees what the processors add to it.
struct SharedPayload : std::shared_ptr<JsonObject> {
  SharedPayload() = default;
  SharedPayload(JsonObject values) : shared_ptr(std::make_shared<JsonObject>(std::move(values))) {}
};

struct Event {
  std::string Name;
  Label GameType, ScreenName, ArgumentType, ArgumentValue, Subgame;
  SharedPayload Payload;

  // Every field under its own name, the unset ones as null.
  Json AsJson() const;
};

struct IAnalyticsEventProcessor {
  virtual ~IAnalyticsEventProcessor() = default;
  virtual Event ProcessEvent(Event event) = 0;
};

struct IAnalyticsTracker {
  virtual ~IAnalyticsTracker() = default;
  // The time is in UTC; without one the event happens now.
  virtual void LogEvent(const Event& event, std::optional<DateTime> customTimestamp) = 0;
};

// Forwards events to one destination. One that keeps an event for later must copy the payload's values.
class AnalyticsTracker : public IAnalyticsTracker {
 public:
  void LogEvent(const Event& event, std::optional<DateTime> customTimestamp) final {
    LogEventImplementation(event, customTimestamp);
  }
  virtual void Init() {}
  virtual void SetUserProperty(const std::string& /*key*/, const std::string& /*value*/) {}

 protected:
  virtual void LogEventImplementation(Event event, std::optional<DateTime> customTimestamp) = 0;
};

}  // namespace Corvane::Tracking
