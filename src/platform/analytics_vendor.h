// The analytics vendor's library. Its desktop stand-in sends nothing anywhere: its dependencies are available at once,
// its instance id is made once and kept with the data directory, and it records its calls for tests (the latest
// events only).
#pragma once

#include "platform/recorded_calls.h"
#include "prelude.h"

namespace Engine::Platform {

struct AnalyticsVendor : StaticState<AnalyticsVendor> {
  // Only this many of the latest events are kept.
  static constexpr std::size_t kKept = 256;

  using Value = std::variant<std::int64_t, double, std::string>;
  using Parameters = std::vector<std::pair<std::string, Value>>;
  struct LoggedEvent {
    std::string name;
    Parameters parameters;
    bool operator==(const LoggedEvent&) const = default;
  };

  // Whether the library can run on this device.
  bool CheckDependencies() const { return dependenciesAvailable; }
  void SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled = enabled; }
  void SetUserId(std::string id) { userId = std::move(id); }
  void SetUserProperty(const std::string& key, std::string value) {
    userProperties.insert_or_assign(key, std::move(value));
  }
  void LogEvent(std::string name, Parameters parameters = {}) {
    KeepLatest(events, {std::move(name), std::move(parameters)}, kKept);
  }
  std::string AppInstanceId() const;

  bool dependenciesAvailable = true;  // Tests turn it off.
  bool collectionEnabled = false;
  std::optional<std::string> userId;
  std::map<std::string, std::string> userProperties;
  std::vector<LoggedEvent> events;
};

}  // namespace Engine::Platform
