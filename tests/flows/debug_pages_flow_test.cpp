// The developer menu's pages of the game and the leagues, on the whole game against the embedded stand-in.
#include "gameplay/session/game_states.h"
#include "meta/leagues/core/league_manager.h"
#include "meta/leagues/debug/leagues_debug_helper.h"
#include "meta/leagues/players/player_data.h"
#include "meta/leagues/views/league_counter.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/flow_test.h"
#include "tools/debug/leaderboards_debug_category.h"

namespace Kestrel::DebugMenu {
namespace {

using namespace LeaderboardsModule;

const DebugItem& Entry(const std::vector<DebugItem>& items, std::string_view title) {
  const auto found = std::ranges::find(items, title, [](const DebugItem& item) { return item.Title.value_or(""); });
  if (found == items.end()) throw std::logic_error(fmt::format("No entry {}", title));
  return *found;
}

struct LeaguesPageFlow : Testing::FlowTest {
  ~LeaguesPageFlow() override { Quit(); }

  void StartInTheLobby() {
    Start();
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    page = std::make_shared<LeaderboardsDebugCategory>(LifetimeScope::Root());
  }
  std::vector<DebugItem> Items() const { return page->GetCategoryItems(); }
  std::string Shown(std::string_view title) const { return Entry(Items(), title).TextValue.value_or("(none)"); }
  static std::shared_ptr<ILeaguesPlayerDataSaveManager> Player() {
    return LifetimeScope::Root().Resolve<ILeaguesPlayerDataSaveManager>();
  }

  std::shared_ptr<LeaderboardsDebugCategory> page;
};

TEST_F(LeaguesPageFlow, WithoutALeagueThePageOpensWithEmptyReadoutsAndItsEntriesDoNothing) {
  StartInTheLobby();
  const std::vector<DebugItem> items = Items();
  std::vector<std::string> titles;
  for (const DebugItem& item : items) titles.push_back(*item.Title);
  EXPECT_THAT(titles,
              testing::ElementsAre("Is Feature Enabled", "Configuration ID", "Start Leaderboard Event", "Occurrence ID",
                                   "Log Random Bot Name", "Log App Stats", "Open Leaderboard View",
                                   "Open Profile Creation Popup", "Complete League", "Complete League First",
                                   "Complete League Last", "Show FTUE", "Minutes Until Complete", "Set Player Score",
                                   "Tiles Collected", "Player Position", "Unlock Progress"));
  EXPECT_EQ(Shown("Configuration ID"), "");
  EXPECT_EQ(Shown("Occurrence ID"), "");
  EXPECT_EQ(Shown("Minutes Until Complete"), "0");
  EXPECT_EQ(Shown("Player Position"), "0");

  Entry(items, "Tiles Collected").OnTextValueChanged("7");
  EXPECT_EQ(GameStates::Get().LeaderboardCollectedTiles, 0) << "no league counter in the lobby";
  Entry(items, "Unlock Progress").OnTextValueChanged("3");
  EXPECT_TRUE(Logged("There is no active league whose unlock progress could be set."));
  Entry(items, "Open Leaderboard View").ActionValue();
  game->Wait(1);
  EXPECT_TRUE(Logged("You need to start the leaderboard event first. There is no active league."));
  Entry(items, "Log App Stats").ActionValue();
  EXPECT_TRUE(Logged("TotalGamesPlayed: "));
}

TEST_F(LeaguesPageFlow, WithALeagueItsEventAndThePlayersStandingAreShownAndSet) {
  leagues = true;
  StartInTheLobby();
  const auto manager = ILeagueManager::GetLeagueManager();
  std::optional<ActiveLeagueData> league;
  ASSERT_TRUE(Await([&] { return (league = manager->LoadActiveLeague()).has_value(); }));
  const std::optional<Corvane::LiveOps::EventModel> event =
      LifetimeScope::Root().Resolve<LeaguesDebugHelper>()->GetEventModel();
  ASSERT_TRUE(event);
  EXPECT_EQ(Shown("Is Feature Enabled"), "True");
  EXPECT_EQ(Shown("Configuration ID"), ToText(event->EventConfigurationId));
  EXPECT_EQ(Shown("Occurrence ID"), ToText(event->Id));

  Entry(Items(), "Set Player Score").OnTextValueChanged("40");
  EXPECT_EQ(Player()->Score(), 40);
  EXPECT_EQ(Shown("Set Player Score"), "40");
  Entry(Items(), "Minutes Until Complete").OnTextValueChanged("30.9");
  EXPECT_EQ(Shown("Minutes Until Complete"), "30");
  for (const char* ignored : {"-5", "NaN", "1e30"}) {
    Entry(Items(), "Minutes Until Complete").OnTextValueChanged(ignored);
    EXPECT_EQ(Shown("Minutes Until Complete"), "30") << ignored;
  }

  // In a game whose league has started, the counter shows what is typed.
  league->UnlockValue = 0;
  manager->SaveAsActive(*league);
  manager->StartCurrentLeague();
  GameStates::Get().SetGameMode(GameModes::Classic);
  Scenes::Get().Load(SceneNames::Game);
  ASSERT_TRUE(AwaitScene(SceneNames::Game));
  game->Wait(2);
  ASSERT_TRUE(Scenes::Get().Find<GameplayLiveOpsWidgetView>());
  Entry(Items(), "Tiles Collected").OnTextValueChanged("7");
  game->Wait(1);
  EXPECT_EQ(GameStates::Get().LeaderboardCollectedTiles, 7);
  EXPECT_EQ(Scenes::Get().Find<GameplayLiveOpsWidgetView>()->leaderboardGoalView->CurrentAmount(), 7);
}

}  // namespace
}  // namespace Kestrel::DebugMenu
