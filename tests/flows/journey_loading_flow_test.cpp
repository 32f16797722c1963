// The first journey as a player meets it: the same online and offline, with or without the files of an earlier start.
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

using JourneyLoadingFlow = FlowTest;

TEST_F(JourneyLoadingFlow, TheShippedCopiesGiveTheSameJourneyOfflineAsTheServerDoesOnline) {
  const std::string first = R"({"id":1,"level":0,"levels":40,"generalLevel":0,"completed":false})";
  for (const bool offline : {true, false, true}) {
    SCOPED_TRACE(offline ? "offline" : "online");
    options.offline = offline;
    Start();
    ASSERT_TRUE(AwaitButton("Classic"));
    EXPECT_EQ(game->State()["journey"].Dump(), first);
    EXPECT_EQ(game->State()["faults"].Dump(), "0");
    Quit();
  }
}

}  // namespace
}  // namespace Testing
