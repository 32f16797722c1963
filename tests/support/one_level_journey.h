// The fixture of the flow tests that play one journey level of their own: the journey that the server gives the game
// at each start holds just that level.
#pragma once

#include "meta/journey/core/journey_files.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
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
  void StartAgain() {
    Start();
    ASSERT_TRUE(AwaitButton("Classic"));
    using namespace Kestrel;
    JourneyGameServerState::SetGameServerActivationEventsDataModelFromDownload(
        JourneyFiles::ReadActivationEvents(R"({"events":[{"id":3,"sequence_number":1}]})"));
    JourneyGameServerState::ClearAndSetOnlineJourney();
    JourneyState::SetGameServerJourneyDataModelFromDownload(JourneyFiles::ReadLevels(levels), 3, true);
    const Json answer = game->Execute("reach journey");
    ASSERT_TRUE(answer["ok"].As<bool>()) << answer.Dump();
  }

  std::string levels;
};

}  // namespace Testing
