// The stand-in's pop-ups, met by a player going between the lobby and games: each shows with its texts and running
// timer, closes by its close button, its main button or Escape, and gives the screen back; none comes twice.
#include "app/shell/scene_loading.h"
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct PopupsFlow : FlowTest {
  PopupsFlow() { campaigns = true; }
  Json Popup() const { return game->State()["popups"]; }
  bool AwaitPopup(int seconds) {
    for (int second = 0; second < seconds; ++second) {
      if (!Popup().IsNull()) return true;
      game->Wait(1);
    }
    return !Popup().IsNull();
  }
  // Closes each pop-up that comes up, the three ways out in turn.
  void CloseEach() {
    for (int wait = 6; AwaitPopup(wait); wait = 2) {
      const Json popup = Popup();
      SCOPED_TRACE(popup.Dump());
      const std::string title = popup["texts"][0].ToString();
      EXPECT_EQ(std::ranges::count(met, title), 0) << "shown twice";
      met.push_back(title);
      EXPECT_GE(popup["texts"].Size(), 3u);
      EXPECT_EQ(game->State()["appStates"]["popups"].ToString(), "liveopscreative");
      if (!popup["timer"].IsNull()) {
        const std::string before = popup["timer"].ToString();
        EXPECT_FALSE(before.empty());
        game->Wait(3);
        timers.push_back(before + " " + Popup()["timer"].ToString());
      }
      // The pop-up may come up while the screen beneath is still blocked by its own entrance.
      ASSERT_TRUE(game->WaitUntil([&] { return game->CanTap("Close") && game->CanTap("Main"); }, 5));
      switch (ways++ % 3) {
        case 0: game->Tap("Close"); break;
        case 1: game->Tap("Main"); break;
        default: game->Back(); break;
      }
      game->Wait(1);
      EXPECT_TRUE(Popup().IsNull() || Popup()["texts"][0].ToString() != title);
    }
    // The screen beneath takes input again.
    EXPECT_FALSE(game->Buttons().empty());
    EXPECT_EQ(game->State()["appStates"]["popups"].ToString(), "empty");
  }
  void Run(std::string_view line) {
    const Json answer = game->Execute(line);
    ASSERT_TRUE(answer["ok"].As<bool>()) << line << ": " << answer.Dump();
  }

  std::vector<std::string> met, timers;
  int ways = 0;
};

TEST_F(PopupsFlow, EachPopupShowsOnceAndEachWayOutGivesTheScreenBack) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  for (int visit = 0; visit < 6 && met.size() < 5; ++visit) {
    CloseEach();
    game->Tap("PlayLevel");
    ASSERT_TRUE(AwaitScene(SceneNames::Game));
    CloseEach();
    Run("play 1");  // A game starts with its first move.
    // Home through the settings, as "reach" would close the pop-ups that greet the lobby.
    game->Tap("Settings");
    ASSERT_TRUE(AwaitButton("Home"));
    game->Tap("Home");
    if (game->WaitUntil([&] { return game->CanTap("Confirm"); }, 2)) game->Tap("Confirm");
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  }
  CloseEach();
  EXPECT_THAT(met, testing::UnorderedElementsAre("Welcome back!", "Weekend challenge", "Nice streak!", "New levels",
                                                 "Tell us what you think"));
  // The countdown of more than two days shows its days and hours, and runs.
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_THAT(timers[0], testing::MatchesRegex("2d [0-9]+h 2d [0-9]+h"));
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

}  // namespace
}  // namespace Testing
