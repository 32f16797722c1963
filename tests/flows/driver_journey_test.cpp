#include "meta/journey/core/journey_files.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using DriverJourney = FlowTest;

TEST_F(DriverJourney, TheStateTellsTheJourneyOnceItsLevelsAreLoaded) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  EXPECT_TRUE(game->State()["journey"].IsNull());

  JourneyGameServerState::SetGameServerActivationEventsDataModelFromDownload(
      JourneyFiles::ReadActivationEvents(R"({"events":[{"id":3,"sequence_number":1}]})"));
  JourneyGameServerState::ClearAndSetOnlineJourney();
  JourneyState::SetGameServerJourneyDataModelFromDownload(
      JourneyFiles::ReadLevels(R"({"levels":[{"id":"a"},{"id":"b"},{"id":"c"}]})"), 3, true);
  JourneyState::NextLevel();
  EXPECT_EQ(game->State()["journey"].Dump(), R"({"id":3,"level":1,"levels":3,"generalLevel":1,"completed":false})");
}

}  // namespace
}  // namespace Testing
