// The analytics pipeline, which carries the events of the kit's own modules. It is the module `IAnalytics`.
#pragma once

#include "prelude.h"

namespace Corvane {

struct AnalyticsEvent {
  std::string Name;
  JsonObject Payload;
  std::vector<std::string> Categories;
};

struct IEventCounter {
  virtual ~IEventCounter() = default;
  virtual void SetEventCount(const std::string& eventName, int count) = 0;
};

// TODO(telemetry): the pipeline itself. Until one is registered, its events go nowhere.
struct IAnalytics {
  virtual ~IAnalytics() = default;
  virtual IEventCounter& EventCounter() = 0;
  virtual void SendEvent(AnalyticsEvent event) = 0;
};

}  // namespace Corvane
