// The developer menu's pages of the game and the leagues, on the whole game against the embedded stand-in.
#include "gameplay/logic/gameplay_compatibility.h"
#include "gameplay/logic/shape_catalogue.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/game_states.h"
#include "meta/leagues/core/league_manager.h"
#include "meta/leagues/debug/leagues_debug_helper.h"
#include "meta/leagues/players/player_data.h"
#include "meta/leagues/views/league_counter.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/flow_test.h"
#include "tools/debug/debug_screen_view.h"
#include "tools/debug/gameplay_debug_category.h"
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

// The menu as a developer reaches it on a debug install: the settings' button, then taps on the entries by their
// titles.
struct MenuPagesFlow : Testing::FlowTest {
  MenuPagesFlow() { options.remoteConfig = std::filesystem::path(QUENDRIX_DOCS) / "debug-on.json"; }
  ~MenuPagesFlow() override { Quit(); }

  void OpenMenu() {
    Run("tap Settings");
    Run("tap DebugMenu");
    ASSERT_EQ(Header(), "Main");
  }
  static DebugScreenView* View() { return Scenes::Get().Persistent().Find<DebugScreenView>(); }
  static std::string Header() { return View() ? View()->headerText->text : "(closed)"; }
  static DebugInfoCell& Cell(std::string_view title) {
    for (const auto& cell : View()->list.Cells)
      if (cell->TitleHolder->IsActiveSelf() && cell->TitleText->text == title) return *cell;
    throw std::logic_error(fmt::format("No entry {}", title));
  }
  static bool Option(const DebugOption<bool>& option) { return DebugState::Get().DebugConfig->GetValue(option); }
  void TapAt(const Node& node) { game->TapAt(node.WorldRect().Center()); }
  // Scrolls the page down, as a finger does, until the entry's control shows.
  void TapEntry(std::string_view title) {
    const Vec2 middle = View()->list.Content->Parent()->WorldRect().Center();
    for (int drags = 0; drags < 8 && !game->CanTap(title); ++drags) {
      game->DragBetween(middle, middle + Vec2{0, 500}, 10);
      game->Wait(0.5);
    }
    Run(tap + std::string(title));
  }

  const std::string tap = "tap ";
};

TEST_F(MenuPagesFlow, EachPageOpensAndGoesBackAndWhatItSetsOutlastsARestart) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  OpenMenu();
  EXPECT_TRUE(game->CanTap("Leaderboards"));
  Run("tap GamePlay");
  EXPECT_EQ(Header(), "GamePlay");
  EXPECT_FALSE(game->CanTap("Invisible Hand")) << "only in a game";

  Run("tap Prevent Game Screen Win");
  EXPECT_TRUE(Option(GameplayDebugCategory::PreventGameScreenWin));
  Run("tap Powerups");
  EXPECT_EQ(Header(), "Powerups");
  Run("back");
  EXPECT_EQ(Header(), "GamePlay");
  Run("tap Scores");
  EXPECT_EQ(Header(), "Scores");
  Run("tap Best Ever Score");
  Run("type 5000");
  EXPECT_EQ(ScoreState::BestEverScore(), 5000);
  Run("tap Close");
  EXPECT_EQ(Header(), "GamePlay");
  EXPECT_TRUE(Cell("Prevent Game Screen Win").Toggle->IsOn()) << "the page is built again, from the store";
  Run("back");
  Run("tap Leaderboards");
  EXPECT_EQ(Header(), "Leaderboards");
  EXPECT_TRUE(game->CanTap("Complete League"));
  Run("back");
  EXPECT_EQ(Header(), "Main");
  Run("back");
  EXPECT_EQ(Header(), "(closed)");

  Quit();
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  EXPECT_TRUE(Option(GameplayDebugCategory::PreventGameScreenWin));
  OpenMenu();
  Run("tap GamePlay");
  EXPECT_TRUE(Cell("Prevent Game Screen Win").Toggle->IsOn());
}

TEST_F(MenuPagesFlow, InAGameTheShapesHaveTheirPagesTheBankSwitchesAtOnceAndTheEngineWithTheNextGame) {
  Start();
  Run("reach classic");
  ASSERT_FALSE(IGameplayCompatibility::NewGameplay());
  OpenMenu();
  Run("tap GamePlay");
  Run("tap Use Refactor In Classic");
  EXPECT_TRUE(Option(GameplayDebugCategory::UseRefactorInClassic));
  EXPECT_FALSE(IGameplayCompatibility::NewGameplay()) << "the game in play keeps its engine";

  TapEntry("Invisible Hand");
  EXPECT_EQ(Header(), "Invisible Hand");
  EXPECT_TRUE(Contains(Cell("Info").TextValueText->Value(), "GameStates.GameMode: Classic"));
  const std::string first = ShapeState::GetShapeDatabase()->Data.front()->name;
  TapEntry(first);
  EXPECT_EQ(Header(), first);
  EXPECT_TRUE(Contains(Cell(first).TextValueText->Value(), "name: " + first));
  Run("back");
  EXPECT_EQ(Header(), "Invisible Hand");
  Run("back");
  EXPECT_EQ(Header(), "GamePlay");

  // Bad shapes only: the bank's next deal comes from their catalogue.
  // The choice as the cell's drop-down reports it.
  Cell("Shape Generation").DropDownOptions->SetValue(2);
  EXPECT_EQ(std::get<int>(*DebugState::Get().DebugConfig->GetValue("ShapesProviderType", 0)), 200);
  Run("back");
  Run("back");
  Run("tap Close");
  const auto bank = [] {
    std::vector<std::string> guids;
    for (const auto& shape : GameStates::Get().ShapesInBank)
      if (shape) guids.push_back(shape->shapeGuid);
    return guids;
  };
  const std::vector<std::string> before = bank();
  ASSERT_TRUE(Await([&] {
    Run("play 1");
    return bank().size() == 3 && bank() != before;
  }));
  const auto bad = ShapeDatabaseService::GetBadShapes();
  for (const std::string& guid : bank()) EXPECT_TRUE(bad->GetShape(guid)) << guid;

  Run("reach lobby");
  Run("reach classic");
  EXPECT_TRUE(IGameplayCompatibility::NewGameplay()) << "the next game plays on the new engine";
}

}  // namespace
}  // namespace Kestrel::DebugMenu
