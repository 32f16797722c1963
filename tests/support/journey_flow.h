// The fixture of the flow tests that play the shipped journeys through the lobby, with the journey switched on: the
// first journey has four pages of ten levels, then come the second and the third.
#pragma once

#include "engine/io/files.h"
#include "tests/support/flow_test.h"

namespace Testing {

struct JourneyFlow : FlowTest {
  JourneyFlow() {
    options.remoteConfig = temp.path / "journey-on.json";
    Files::Write(options.remoteConfig, R"({"journeyConfig": {"enabled": true}})");
  }
  // Plays the current journey's level from `level` on (the level in play when it is absent), as a player would, until
  // it is won: the hardest levels are lost now and then.
  bool Win(std::optional<int> level = std::nullopt) {
    Run(level ? fmt::format("reach journey {}", *level) : "reach journey");
    for (int attempt = 0; attempt < 8; ++attempt) {
      if (Run("play 1000")["outcome"] == "won") return true;
      Run("reach journey");
    }
    return false;
  }
  // The journey in play, 0 without one.
  int JourneyId() {
    const Json journey = game->State()["journey"];
    return journey.IsObject() ? journey["id"].As<int>() : 0;
  }
};

}  // namespace Testing
