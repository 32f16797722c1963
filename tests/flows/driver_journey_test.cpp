#include "gameplay/core/block_types.h"
#include "gameplay/mechanics/curtains/curtains.h"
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
  // The first journey came with the game.
  EXPECT_EQ(game->State()["journey"].Dump(), R"({"id":1,"level":0,"levels":40,"generalLevel":0,"completed":false})");

  JourneyGameServerState::SetGameServerActivationEventsDataModelFromDownload(
      JourneyFiles::ReadActivationEvents(R"({"events":[{"id":3,"sequence_number":1}]})"));
  JourneyGameServerState::ClearAndSetOnlineJourney();
  JourneyState::SetGameServerJourneyDataModelFromDownload(
      JourneyFiles::ReadLevels(R"({"levels":[{"id":"a"},{"id":"b"},{"id":"c"}]})"), 3, true);
  JourneyState::NextLevel();
  EXPECT_EQ(game->State()["journey"].Dump(), R"({"id":3,"level":1,"levels":3,"generalLevel":1,"completed":false})");
}

// The served level of fireworks and gems under a curtain: each mechanic layer as the board holds it, and a bot that
// plays for the goals until they are met.
TEST_F(DriverJourney, TheStateGivesTheLayersOfAMechanicLevelAndPlayWinsItForItsGoals) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  ASSERT_TRUE(game->Execute("reach journey 23")["ok"].As<bool>());
  const Json state = game->State();
  EXPECT_EQ(state["goals"].Dump(),
            R"([{"type":"fireworks","target":3,"left":3},{"type":"gem_orange","target":6,"left":6}])");
  EXPECT_EQ(state["board"][0].As<int>(), BlockTypes::SpecialIdx);
  EXPECT_EQ(state["layers"]["Firework"][0].As<int>(), BlockTypes::FireworksIdx);
  const std::vector<int> curtain = state["layers"]["Curtain"].As<std::vector<int>>();
  EXPECT_EQ(DecodeCurtainCellValue::Execute(curtain[9]), (CurtainCellValue{'a', 8, 0}));
  EXPECT_EQ(std::ranges::count(curtain, 0), kBoardCells - 6);
  EXPECT_TRUE(state["layers"]["Gem"].IsArray());

  const Json played = game->Execute("play 400");
  EXPECT_EQ(played["outcome"].As<std::string>(), "won") << game->State().Dump();
  const Json goals = game->State()["goals"];
  for (const Json& goal : goals.Items()) EXPECT_EQ(goal["left"].As<int>(), 0) << goal.Dump();
}

// Random play in a served level of each family of mechanics raises no fault and leaves the lobby within reach.
struct DriverMonkey : FlowTest, testing::WithParamInterface<int> {};

TEST_P(DriverMonkey, InAMechanicLevelLeavesNoFaultAndTheLobbyWithinReach) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  ASSERT_TRUE(game->Execute(fmt::format("reach journey {}", GetParam()))["ok"].As<bool>());
  EXPECT_TRUE(game->Execute("monkey 150")["ok"].As<bool>());
  const Json reached = game->Execute("reach lobby");
  EXPECT_TRUE(reached["ok"].As<bool>()) << reached.Dump() << game->State().Dump();
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// Gems and balloons; three-layer boxes and x2 blocks; fireworks under a curtain; butterflies and flowers; a lidded
// crate of apples.
INSTANTIATE_TEST_SUITE_P(EachFamily, DriverMonkey, testing::Values(20, 25, 23, 37, 33));

}  // namespace
}  // namespace Testing
