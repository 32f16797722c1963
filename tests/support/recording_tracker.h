// Records what the analytics front end sends. Install it before the kit starts:
//
//   Start([&] { analytics.Install(); });      in a test of the whole game
//   analytics.Start();                        in any other, which also starts the front end
//   EXPECT_EQ(analytics.Last("Game_End")["Payload"]["score"], "120");
#pragma once

#include "kit/analytics/analytics.h"

namespace Testing {

using namespace Engine;

class RecordingTracker : public Corvane::Tracking::AnalyticsTracker {
 public:
  // It stays the test's own, so one tracker can follow several runs of the app.
  void Install() {
    Corvane::SDK::Analytics().SetTrackers({{this, [](auto*) {}}});
  }
  // Leaves out the events of the first session's start.
  void Start() {
    Install();
    Corvane::SDK::Analytics().Init();
    events.clear();
  }

  // One line for each event since the last call, such as "Game_End Classic Game_Screen reason=lose".
  std::vector<std::string> Take() {
    std::vector<std::string> lines;
    for (Json& event : std::exchange(events, {})) {
      std::string line = event["Name"].ToString();
      for (const char* field : {"GameType", "ScreenName", "ArgumentType"})
        if (!event[field].IsNull()) line += " " + event[field].ToString();
      if (!event["ArgumentValue"].IsNull()) line += "=" + event["ArgumentValue"].ToString();
      lines.push_back(line);
    }
    return lines;
  }
  // Null when there is none of that name.
  Json Last(std::string_view name) const {
    const auto found = std::find_if(events.rbegin(), events.rend(), [&](const Json& e) { return e["Name"] == name; });
    return found == events.rend() ? Json() : *found;
  }

  // Each as it was when it was sent, by the record's field names, and with "Timestamp" if it had its own.
  std::vector<Json> events;

 private:
  void LogEventImplementation(Corvane::Tracking::Event event, std::optional<DateTime> timestamp) override {
    events.push_back(event.AsJson());
    if (timestamp) events.back().Set("Timestamp", timestamp->ToIso());
  }
};

}  // namespace Testing
