// The fixture of the flow tests that play one journey level of their own: the journey that the server gives the game
// at each start holds just that level.
#pragma once

#include "tests/support/flow_test.h"

namespace Testing {

struct OneLevelJourneyFlow : FlowTest {
  // The goals as a JSON list of targets, the board as 64 cell codes.
  void StartJourney(std::string_view goals, const std::vector<std::string>& grid) {
    levels = fmt::format(R"({{"levels":[{{"id":"mechanics","goals":{{"targets":{},"grid":["{}"]}}}}]}})", goals,
                         Join(grid, R"(",")"));
    StartAgain();
  }
  // Also after a kill.
  void StartAgain() { ASSERT_TRUE(StartJourneyOf(levels, prepare)); }

  std::string levels;
  std::function<void()> prepare;  // Before the first frame of each start.
};

}  // namespace Testing
