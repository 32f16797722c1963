/*
 * Checks the in-game league counter with its developer buttons, built from the real screen code.
 * Build sets the debug flag, loads a fresh scene and starts the widget as Green with a count of 7;
 * the tests then click buttons by node name and read back the tile's material, the flying tile and
 * the count.
 */
#include "screens/league_in_game.h"

#include "engine/render/material.h"
#include "meta/leagues/views/gradient_mapping.h"
#include "meta/leagues/views/league_counter.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"

namespace Kestrel {
namespace {

using LeaderboardsModule::GameplayLiveOpsWidgetView;

struct LeagueCounterScreenTest : Testing::AppTest {
  void Build(bool debug) {
    Testing::UseRemoteConfig(fmt::format(R"({{"debug": {{"enabled": {}}}}})", debug));
    LoadScene([](Node& root) { BuildLeagueCounter(root, root.AddChild("DeveloperRows")); });
    // Inactive nodes are searched as well, so the widget is found even if it starts hidden. The
    // handle is renewed on each call because a test may load the scene twice.
    widget = Root().Find<GameplayLiveOpsWidgetView>(Search::IncludeInactive);
    widget->Initialize({"Green", 7});
  }
  void Click(std::string_view name) {
    Root().FindNode(name)->Get<Button>()->Click();
    RunFrames();
  }
  // The slot of the tile profile that the counter's tile shows.
  int Slot() const {
    const auto& profile = widget->leaderboardGoalView->gradientMappingController->materialData->materials;
    const auto& shown = widget->leaderboardGoalView->gradientMappingController->images.front()->material;
    return static_cast<int>(std::ranges::find(profile, shown) - profile.begin());
  }

  Handle<GameplayLiveOpsWidgetView> widget;
};

TEST_F(LeagueCounterScreenTest, TheDevelopersButtonsShowInDebugModeOnly) {
  for (const bool debug : {false, true}) {
    Build(debug);
    EXPECT_EQ(Root().FindNode("DeveloperButtons")->IsActiveSelf(), debug);
  }
}

// Each colour's button tints the counter's tile; the test flight flies its arc to the counter and leaves its count
// alone.
TEST_F(LeagueCounterScreenTest, TheColourButtonsTintTheCounterAndTheTestFlightLandsWithoutCounting) {
  Build(true);
  // Green is the colour given to Initialize, and its slot is 3.
  EXPECT_EQ(Slot(), 3);
  for (const auto& [name, slot] :
       {std::pair{"Red", 0}, {"Orange", 1}, {"Yellow", 2}, {"Green", 3}, {"Blue", 4}, {"Purple", 5}, {"Pink", 6}}) {
    Click(name);
    EXPECT_EQ(Slot(), slot) << name;
  }
  Click("DebugSpawn");
  const Node* tile = Root().FindNode("FlyingTile");
  ASSERT_TRUE(tile);
  EXPECT_TRUE(tile->IsActiveSelf()) << "it flies, rather than landing at once";
  EXPECT_FALSE(Logged("missing a sequencer command reference"));
  // Click has already run frames, so the tile has left its start; the tolerance of 40 allows for
  // that.
  EXPECT_NEAR(glm::distance(tile->WorldPosition(), widget->startRect->WorldPosition()), 0, 40) << "it sets off there";
  RunSeconds(1);
  EXPECT_FALSE(tile->IsActiveSelf()) << "it landed";
  EXPECT_EQ(widget->leaderboardGoalView->CurrentAmount(), 7);
}

// The developers' buttons, which stand apart from the counter, go and come back with it.
TEST_F(LeagueCounterScreenTest, AHiddenCounterShowsAgainWithItsDevelopersButtons) {
  Build(true);
  widget->Hide();
  EXPECT_FALSE(Root().FindNode("LeagueButtons")->IsActiveSelf());
  widget->Show();
  EXPECT_EQ(widget->fadeGroup->alpha, 1);
  EXPECT_TRUE(widget->leaderboardGoalView->GetNode().IsActiveSelf());
  EXPECT_TRUE(Root().FindNode("LeagueButtons")->IsActiveSelf());
}

}  // namespace
}  // namespace Kestrel
