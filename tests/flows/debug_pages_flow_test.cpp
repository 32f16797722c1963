// The developer menu's pages, on the whole game against the embedded stand-in.
#include "app/services/ads.h"
#include "engine/core/random.h"
#include "engine/di/lifetime_scope.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "gameplay/classic/debug_grid.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/shape_catalogue.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "gameplay/scoring/score_state.h"
#include "kit/ads/ad_manager.h"
#include "kit/ads/adapters/fake_ads.h"
#include "kit/core/game_server_models.h"
#include "kit/core/logging.h"
#include "liveops/game/live_ops_service.h"
#include "meta/journey/core/journey_state.h"
#include "meta/leagues/core/league_manager.h"
#include "meta/leagues/debug/leagues_debug_helper.h"
#include "meta/leagues/players/player_data.h"
#include "meta/leagues/views/leaderboard.h"
#include "meta/leagues/views/league_counter.h"
#include "meta/lobby/list/lobby_states.h"
#include "platform/system.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/flow_test.h"
#include "tools/debug/clear_data_helper.h"
#include "tools/debug/debug_ctrl.h"
#include "tools/debug/debug_screen_view.h"
#include "tools/debug/debug_widgets.h"
#include "tools/debug/frame_rate_graph.h"
#include "tools/debug/game_debug_overlay.h"
#include "tools/debug/gameplay_debug_category.h"
#include "tools/debug/leaderboards_debug_category.h"
#include "tools/debug/log_console.h"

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
  Entry(items, "Player Position").OnTextValueChanged("3");
  EXPECT_TRUE(Logged("There is no active league whose player position could be set."));
  Entry(items, "Open Leaderboard View").ActionValue();
  game->Wait(1);
  EXPECT_TRUE(Logged("You need to start the leaderboard event first. There is no active league."));
  Entry(items, "Log App Stats").ActionValue();
  EXPECT_TRUE(Logged("TotalGamesPlayed: "));
}

TEST_F(LeaguesPageFlow, WithALeagueItsEventAndThePlayersStandingAreShownAndSet) {
  leagues = true;
  StartInTheLobby();
  const auto manager = LifetimeScope::Root().Resolve<ILeagueManager>();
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
  EXPECT_EQ(Shown("Tiles Collected"), "0") << "the counter shows the count, the entry what is typed next";
}

// The menu as a developer reaches it on a debug install: the settings' button, then taps on the entries by their
// titles.
struct MenuPagesFlow : Testing::FlowTest {
  MenuPagesFlow() { options.remoteConfig = std::filesystem::path(QUENDRIX_DOCS) / "debug-on.json"; }
  ~MenuPagesFlow() override { Quit(); }

  void OpenMenu() {
    // The menu is left over the settings, whose button opens it again.
    if (!game->CanTap("DebugMenu")) Run("tap Settings");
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
  void TapEntry(std::string_view title) { TapScrolled(title, *View()->list.Content->Parent()); }
  void TapScrolled(std::string_view name, const Node& viewport) {
    const Vec2 middle = viewport.WorldRect().Center();
    for (int drags = 0; drags < 8 && !game->CanTap(name); ++drags) {
      game->DragBetween(middle, middle + Vec2{0, 500}, 10);
      game->Wait(0.5);
    }
    Run(tap + std::string(name));
  }
  std::ptrdiff_t TimesLogged(std::string_view text) const {
    return std::ranges::count_if(log, [&](const std::string& line) { return Contains(line, text); });
  }
  bool Sent(std::string_view attempt) const {
    return TimesLogged(attempt) > 0 && TimesLogged("Log Service is not available") == 0;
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

  // A shape that selection has handed out is on a tinted button, one it has not on a plain one.
  const ShapeList& shapes = ShapeState::GetShapeDatabase()->Data;
  ASSERT_GE(shapes.size(), 2u);
  shapes[0]->UsedCount = 0;
  shapes[1]->UsedCount = 2;
  TapEntry("Invisible Hand");
  EXPECT_EQ(Header(), "Invisible Hand");
  EXPECT_TRUE(Contains(Cell("Info").TextValueText->Value(), "GameStates.GameMode: Classic"));
  const auto buttonOf = [](const ShapeData& shape) {
    DebugInfoCell& row = Cell(shape.name + (shape.SelectedThisRound ? "[CURRENT]" : ""));
    return row.ActionButton->GetNode().Find<Image>()->color;
  };
  EXPECT_EQ(buttonOf(*shapes[0]), kWhite);
  EXPECT_NE(buttonOf(*shapes[1]), kWhite);

  const std::shared_ptr<ShapeData> first = shapes.front();
  TapEntry(first->name);
  EXPECT_EQ(Header(), first->name);
  EXPECT_TRUE(Contains(Cell(first->name).ReadoutText->text, "name: " + first->name));
  // The shape's readout follows its values while its page shows.
  first->UsedCount += 40;
  game->Wait(0.1);
  EXPECT_TRUE(Contains(Cell(first->name).ReadoutText->text, fmt::format("\nusedCount: {}\n", first->UsedCount)));
  Run("back");
  EXPECT_EQ(Header(), "Invisible Hand");
  Run("back");
  EXPECT_EQ(Header(), "GamePlay");

  // Bad shapes only: the bank's next deal comes from their catalogue.
  TapEntry("Shape Generation");
  for (const char* provider : {"Default", "GoodOnly", "BadOnly"}) EXPECT_TRUE(game->CanTap(provider)) << provider;
  // Opened near the list's bottom, its options are scrolled up into view.
  game->Wait(0.1);
  const Rect viewport = View()->list.Content->Parent()->WorldRect();
  for (const std::shared_ptr<Node>& option : Cell("Shape Generation").DropDownOptions->list->Children())
    EXPECT_GE(option->WorldRect().min.y, viewport.min.y - 1) << option->name << " is shown whole";
  Run("tap BadOnly");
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

// The gameplay page's overlays come on over the game in play: a cell over each board cell, rewritten as a move fills
// it, and a grid over each shape of the bank, whose placed shape's grid goes; on both engines, the switches kept. The
// layered engine's tile display has a switch of its own.
TEST_F(MenuPagesFlow, TheOverlaysFollowTheBoardAndTheBankOnBothEngines) {
  Start();
  Run("reach classic");
  OpenMenu();
  Run("tap GamePlay");
  TapEntry("Show Game Board Debug Overlay");
  TapEntry("Show Shape Debug Overlay");
  Run("back");
  Run("back");
  ASSERT_EQ(Header(), "(closed)");
  Run("back");
  const auto boardTexts = [] {
    std::vector<std::string> texts;
    for (const auto& cell : Scenes::Get().Find<GameDebugOverlayCtrl>()->boardOverlay->cells)
      texts.push_back(cell->ValuesText->text);
    return texts;
  };
  const auto shownSections = [] {
    return std::ranges::count_if(Scenes::Get().Find<GameDebugOverlayCtrl>()->shapeSections,
                                 [](const auto& section) { return section && section->GetNode().IsActiveSelf(); });
  };
  for (const bool layered : {false, true}) {
    SCOPED_TRACE(layered ? "layered engine" : "classic engine");
    ASSERT_EQ(IGameplayCompatibility::NewGameplay(), layered);
    ASSERT_NE(Scenes::Get().Find<GameDebugOverlayCtrl>(), nullptr);
    EXPECT_EQ(boardTexts().size(), 64u);
    const auto inBank = [] {
      return std::ranges::count_if(GameStates::Get().ShapesInBank, [](auto& s) { return !!s; });
    };
    EXPECT_EQ(shownSections(), inBank());
    const std::vector<std::string> before = boardTexts();
    Run("play 1");
    EXPECT_NE(boardTexts(), before) << "the placed shape's cells are written again";
    EXPECT_EQ(shownSections(), inBank()) << "a placed shape's grid goes with it";
    // A tap on the legend writes the board, as it stands, to the log.
    std::string picture;
    DebugGrid::GetGridString(IGameplayCompatibility::Instance()->GetCellValueIterator(), picture);
    ASSERT_EQ(TimesLogged(picture), 0);
    Run("tap Legend");
    EXPECT_EQ(TimesLogged(picture), 1);
    if (layered) {
      // The layered engine's own per-tile display, on by default, goes with its switch.
      const auto tileDebugShows = [] {
        bool shows = false;
        Scenes::Get().ForEachRoot([&](Node& root) {
          if (const Node* tiles = root.FindNode("TileDebug")) shows = shows || tiles->IsActiveSelf();
        });
        return shows;
      };
      ASSERT_TRUE(tileDebugShows());
      OpenMenu();
      Run("tap GamePlay");
      TapEntry("Show Tile Debug Overlay");
      EXPECT_FALSE(tileDebugShows());
      break;
    }
    OpenMenu();
    Run("tap GamePlay");
    Run("tap Use Refactor In Classic");
    Run("back");
    Run("back");
    Run("back");
    Run("reach lobby");
    Run("reach classic");
  }
}

// The other switches and numbers, each tapped or typed on its page over a game, act on it before the menu closes.
TEST_F(MenuPagesFlow, EachFurtherSwitchAndNumberActsOnTheGameInPlay) {
  Start();
  Run("reach classic");
  const auto debugText = [] { return Scenes::Get().Find<DebugCtrl>()->_txtDebug; };
  struct Case {
    std::vector<std::string> road;
    std::string entry, typed;
    std::function<bool()> acted;
  };
  const std::vector<Case> cases = {
      {{"GamePlay"}, "Show Game Length", "", [&] { return Contains(debugText()->text, "Game Length: "); }},
      {{"GamePlay"}, "Show Game State Logs", "", [] { return DebugState::IsTracing(); }},
      {{"GamePlay", "Invisible Hand"}, "Show Debug Info", "", [&] { return debugText()->text.empty(); }},
      {{"GamePlay", "Invisible Hand"},
       "Show Cdn Info",
       "",
       [] { return Scenes::Get().Find<DebugCtrl>()->_txtCdnUrl->text.empty(); }},
      {{"GamePlay", "Invisible Hand"},
       "Show Debug Names",
       "",
       [] {
         return std::ranges::none_of(Scenes::Get().Find<ShapeBankCtrl>()->GetCurrentShapes(), [](const auto& shape) {
           return shape && shape->debugLabel && shape->debugLabel->GetNode().IsActiveSelf();
         });
       }},
      // The buttons stay within reach, under a tab that names them.
      {{},
       "Show Debug Config",
       "",
       [&] {
         const auto& fold = *Scenes::Get().Find<DebugTextsFoldCtrl>();
         return !debugText()->GetNode().IsActiveSelf() && fold.tab->IsActiveSelf() &&
                fold.headline->PlainText() == "Debug";
       }},
      {{"Performance"},
       "Show Advanced Metrics",
       "",
       [] {
         const auto* graph = Scenes::Get().Find<FrameRateGraph>(Search::IncludeInactive);
         return graph && graph->metricsText->GetNode().IsActiveSelf();
       }},
      // Handed to the chat service, which a debug install has by now.
      {{"Performance"}, "Send Remote Config", "", [this] { return Sent("Try SendRemoteConfig"); }},
      {{"Performance"}, "Send Storage Folder", "", [this] { return Sent("Try SendStorage"); }},
      {{"Performance"},
       "Show Live Ops Logs",
       "",
       [] { return LiveOpsService::GetLiveOpsService()->DebugLogsEnabled(); }},
      {{"Ads"}, "Show SDK debug logs", "", [] { return Corvane::Ads::IAdManager::DebugLogsEnabled(); }},
      {{"GamePlay", "Scores"}, "Last Score", "123", [] { return ScoreState::LastScore() == 123; }},
      {{"Progression Events"}, "Complete Current Journey", "", [] { return JourneyState::JourneyCompleted(); }},
      {{"Performance"}, "Set FPS", "30", [] { return Platform::Display::Get().targetFrameRate == 30; }},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.entry);
    ASSERT_FALSE(each.acted());
    OpenMenu();
    for (const std::string& page : each.road) TapEntry(page);
    TapEntry(each.entry);
    if (!each.typed.empty()) Run("type " + each.typed);
    EXPECT_TRUE(each.acted());
    while (Header() != "(closed)") Run("back");
  }
}

// Each enabled power-up has its unlock button and its amount, typed through the driver, given past any maximum.
TEST_F(MenuPagesFlow, ThePowerupsPageUnlocksAndAwardsEachEnabledPowerup) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  OpenMenu();
  Run("tap GamePlay");
  Run("tap Powerups");
  std::vector<std::string> ids;
  for (const auto& cell : View()->list.Cells)
    if (cell->TitleHolder->IsActiveSelf() && cell->TitleText->text.starts_with("Unlock_"))
      ids.push_back(cell->TitleText->text.substr(std::string_view("Unlock_").size()));
  ASSERT_FALSE(ids.empty()) << "the game's configuration enables power-ups";
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    const auto progression = GetPowerupProgressionFromIdQry::Execute(id);
    ASSERT_TRUE(progression);
    const int owned = progression->amountOwned;
    TapEntry("Unlock_" + id);
    EXPECT_TRUE(progression->unlocked);
    TapEntry(id);
    Run("type 7");
    EXPECT_EQ(progression->amountOwned, owned + 7);
  }
}

// The journey's engine switch and the checker that plays both engines act from the next game of their mode.
TEST_F(MenuPagesFlow, TheJourneyEngineAndTheCheckerSwitchesActFromTheNextGame) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  const auto leaveMenu = [&] {
    while (Header() != "(closed)") Run("back");
    Run("back");  // And the settings under it.
  };
  OpenMenu();
  Run("tap GamePlay");
  Run("tap Use Refactor In Journey");
  leaveMenu();
  Run("reach journey");
  EXPECT_TRUE(IGameplayCompatibility::NewGameplay());

  Run("reach lobby");
  OpenMenu();
  Run("tap GamePlay");
  Run("tap Use Refactor In Journey");
  Run("tap Verify New Logic With Old Logic");
  leaveMenu();
  ASSERT_EQ(TimesLogged("Logic is: CombinedLogic"), 0);
  Run("reach classic");
  EXPECT_EQ(TimesLogged("Logic is: CombinedLogic"), 1);
  Run("play 2");
}

// A switch of the invisible hand's page takes the debug buttons off the game at once, and they stay off after a
// restart, while the debug text beside them stays.
TEST_F(MenuPagesFlow, TheDebugButtonsSwitchActsOnTheGameAndOutlastsARestart) {
  Start();
  Run("reach classic");
  Run("tap DebugInfo");
  ASSERT_TRUE(game->CanTap("ForceGameFail"));
  Run("tap DebugPanel");
  OpenMenu();
  Run("tap GamePlay");
  TapEntry("Invisible Hand");
  TapEntry("Show Debug Buttons");
  for (int page = 0; page < 3; ++page) Run("back");
  ASSERT_EQ(Header(), "(closed)");
  Run("back");
  Run("tap DebugInfo");
  EXPECT_FALSE(game->CanTap("ForceGameFail"));

  Quit();
  Start();
  Run("reach classic");
  Run("tap DebugInfo");
  EXPECT_FALSE(game->CanTap("ForceGameFail"));
  EXPECT_THAT(Run("state")["texts"].Dump(), testing::HasSubstr("GameMode: Classic"));
}

// Every page and sub-page is reached by its entry and left a page at a time, by the close button or by Escape, down to
// the settings that the menu opened over. In a game, where the gameplay page leads to the invisible hand's.
TEST_F(MenuPagesFlow, EveryPageIsReachedByItsEntryAndLeftAPageAtATimeByCloseOrEscape) {
  Start();
  Run("reach classic");
  const auto& shapes = ShapeState::GetShapeDatabase()->Data;
  // Its button says its name alone, as the bank does not hold it.
  const auto unused = std::ranges::find_if(shapes, [](const auto& shape) { return !shape->SelectedThisRound; });
  ASSERT_NE(unused, shapes.end());
  const std::vector<std::vector<std::string>> roads = {{"IDs"},
                                                       {"Progression Events"},
                                                       {"Performance", "Crashlytics"},
                                                       {"Ads"},
                                                       {"GamePlay", "Powerups"},
                                                       {"GamePlay", "Scores"},
                                                       {"GamePlay", "Invisible Hand", (*unused)->name},
                                                       {"Leaderboards"}};
  for (const char* leave : {"tap Close", "back"})
    for (const std::vector<std::string>& road : roads) {
      SCOPED_TRACE(fmt::format("{}, from {}", leave, Join(road, " > ")));
      OpenMenu();
      for (const std::string& page : road) {
        TapEntry(page);
        ASSERT_EQ(Header(), page);
      }
      for (std::size_t depth = road.size(); depth > 0; --depth) {
        Run(leave);
        ASSERT_EQ(Header(), depth == 1 ? "Main" : road[depth - 2]);
      }
      Run(leave);
      ASSERT_EQ(Header(), "(closed)");
      EXPECT_TRUE(game->CanTap("DebugMenu")) << "the settings are there again";
    }
}

// The Leaderboards page's league screens open over the menu and the settings beneath it, take their taps there, and
// give the page back as they close.
TEST_F(MenuPagesFlow, TheLeaderboardsPageOpensTheLeagueScreensOverTheMenu) {
  leagues = true;
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  ASSERT_TRUE(Await([] { return LifetimeScope::Root().Resolve<ILeagueManager>()->LoadActiveLeague().has_value(); }));
  OpenMenu();
  Run("tap Leaderboards");
  for (const auto& [entry, inside] :
       {std::pair{"Open Leaderboard View", "Play"}, {"Open Profile Creation Popup", "Confirm"}})
    for (int time = 0; time < 2; ++time) {
      SCOPED_TRACE(fmt::format("{}, time {}", entry, time));
      TapEntry(entry);
      ASSERT_TRUE(AwaitButton(inside)) << "over the menu";
      EXPECT_FALSE(game->CanTap("Complete League")) << "the menu is beneath";
      Run("tap Close");
      ASSERT_TRUE(Await([&] { return !game->CanTap(inside); }));
      EXPECT_EQ(Header(), "Leaderboards");
      EXPECT_TRUE(game->CanTap("Complete League"));
    }
}

// Opened over a classic game, the leaderboard's Play goes on to the journey's level that was played last, as it does in
// the lobby, though the lobby's journey is not there to start it.
TEST_F(MenuPagesFlow, TheLeaderboardsPlayOverAGameStartsTheLastPlayedJourneyLevel) {
  leagues = true;
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  ASSERT_TRUE(Await([] { return LifetimeScope::Root().Resolve<ILeagueManager>()->LoadActiveLeague().has_value(); }));
  Run("reach journey 0");
  Run("reach classic");
  OpenMenu();
  Run("tap Leaderboards");
  TapEntry("Open Leaderboard View");
  ASSERT_TRUE(AwaitButton("Play"));
  Run("tap Play");
  ASSERT_TRUE(Await([] {
    return GameStates::Get().GameMode() == GameModes::Journey && Scenes::Get().ActiveName() == SceneNames::Game &&
           !Scenes::Get().Find<LeaderboardView>();
  }));
  Run("reach journey 0");
  EXPECT_FALSE(Logged("no journey controller"));
}

// The frame-rate graph follows its switch while the page is open, and the log console opens over the menu, taking the
// banner away, and is left by its close or Escape, back to the page.
TEST_F(MenuPagesFlow, ThePerformancePageShowsTheGraphAndOpensTheConsoleOverTheMenu) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  OpenMenu();
  Run("tap Performance");
  const auto graphShows = [] { return Scenes::Get().Find<FrameRateGraph>() != nullptr; };
  ASSERT_FALSE(graphShows());
  Run("tap Show FPS Counter");
  EXPECT_TRUE(graphShows());
  Run("tap Show FPS Counter");
  EXPECT_FALSE(graphShows());

  auto* console = Scenes::Get().Find<LogConsole>(Search::IncludeInactive);
  ASSERT_NE(console, nullptr) << "a debug install has its console";
  for (const char* leave : {"tap Close", "back"}) {
    SCOPED_TRACE(leave);
    auto& ads = dynamic_cast<Corvane::Ads::AdManager&>(Corvane::SDK::Ads());
    ads.ShowBanner();
    ASSERT_TRUE(ads.BannerShouldBeShown());
    Run("tap Open Log Console");
    ASSERT_TRUE(console->IsOpen());
    EXPECT_FALSE(ads.BannerShouldBeShown()) << "the console hides the banner";
    EXPECT_FALSE(game->CanTap("Show FPS Counter")) << "over the menu";
    Run(leave);
    EXPECT_FALSE(console->IsOpen());
    EXPECT_EQ(Header(), "Performance");
    EXPECT_TRUE(game->CanTap("Show FPS Counter"));
  }
}

// The ads page opens the ads module's screen over the menu, and that screen a fake ad over itself; each is left by its
// close or Escape, back to what it opened over.
TEST_F(MenuPagesFlow, TheAdsPageOpensTheAdsDebugScreenOverTheMenuAndItAFakeAd) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  auto& ads = dynamic_cast<Corvane::Ads::AdManager&>(Corvane::SDK::Ads());
  OpenMenu();
  Run("tap Ads");
  for (const auto& [leaveAd, leaveScreen] : {std::pair{"tap CloseAd", "tap Close"}, {"back", "back"}}) {
    SCOPED_TRACE(leaveScreen);
    Run("tap Show Ads Debug Screen");
    ASSERT_TRUE(AwaitButton("ToggleBanner")) << "over the menu";
    const Node& list = *Scenes::Get().Persistent().FindNode("CorvaneAdsDebugScreen")->FindNode("View");
    if (!Corvane::Ads::Fake::FakeAdProvider::IsEnabled()) TapScrolled("FakeAds", list);
    TapScrolled("LoadFakeInterstitial", list);
    ASSERT_TRUE(Await([&] { return ads.fakeAdProvider->UnitOf(Corvane::Ads::AdType::Interstitial)->IsLoaded; }));
    game->Wait(1);  // The unit buttons follow within 0.8 s.
    TapScrolled("Interstitial0", list);
    ASSERT_TRUE(AwaitButton("ClickAd")) << "the fake ad";
    Run(leaveAd);
    // Where the list was scrolled to.
    ASSERT_TRUE(AwaitButton("Interstitial0")) << "back on the ads debug screen";
    EXPECT_FALSE(game->CanTap("ClickAd"));
    // The placement's list opens over the unit buttons, with the chosen placement marked, and a tap chooses.
    TapScrolled("InterstitialPlacement", list);
    ASSERT_TRUE(game->CanTap("debug_always_show"));
    EXPECT_TRUE(list.FindNode("debug_always_show")->FindNode("Checkmark")->IsActive());
    Run("tap debug_always_show");
    EXPECT_FALSE(game->CanTap("debug_always_show"));
    Run(leaveScreen);
    ASSERT_TRUE(Await([&] { return !Scenes::Get().Persistent().FindNode("CorvaneAdsDebugScreen"); }));
    EXPECT_EQ(Header(), "Ads");
    EXPECT_TRUE(game->CanTap("Show Ads Debug Screen"));
  }
}

// The main page's switches act on the running game at once: the kit's log level, and whether interstitials show.
TEST_F(MenuPagesFlow, TheMainPagesSwitchesActOnTheRunningGame) {
  using Corvane::Logger;
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  OpenMenu();
  Run("tap Show SDK Logs");
  EXPECT_EQ(Logger::LogLevel(), Logger::Level::Info);
  Run("tap Show SDK Logs");
  EXPECT_EQ(Logger::LogLevel(), Logger::Level::Error) << "the kit's quietest";

  constexpr std::string_view kSkipped = "Skip Ads because Disable Interstitials Toggle is enabled";
  for (const bool enabled : {false, true}) {
    Run("tap Enable Interstitials");
    ASSERT_EQ(Option(MainDebugCategory::EnableInterstitials), enabled);
    bool over = false;
    ShowInterstitialCmd::Execute("debug_always_show", [&] { over = true; });
    ASSERT_TRUE(Await([&] { return over; }));
    EXPECT_EQ(TimesLogged(kSkipped), 1) << enabled;
  }
}

// The journey level is typed as it is shown, from 1; a number outside the journey is refused with a log.
TEST_F(MenuPagesFlow, TheJourneyLevelIsTypedAsShownAndOneOutsideTheJourneyIsRefused) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  const int levels = JourneyState::GetLevelCount();
  ASSERT_GT(levels, 3);
  OpenMenu();
  Run("tap Progression Events");
  EXPECT_EQ(Cell("Journey Level").TextValueText->Value(), ToText(JourneyState::CurrentLevelIndex() + 1));
  for (const auto& [typed, index] : {std::pair{ToText(3), 2},
                                     {ToText(3), 2},
                                     {"0", 2},
                                     {ToText(levels + 1), 2},
                                     {"abc", 2},
                                     {ToText(levels), levels - 1}}) {
    SCOPED_TRACE(typed);
    Run("tap Journey Level");
    Run("type " + typed);
    EXPECT_EQ(JourneyState::CurrentLevelIndex(), index);
  }
  EXPECT_EQ(TimesLogged("is not in the journey"), 3) << "0, one past the end, and no number";
  Run("back");
  Run("tap Progression Events");
  EXPECT_EQ(Cell("Journey Level").TextValueText->Value(), ToText(levels));
}

// A wipe quits, and the next start is a first start: after "Delete All Data" only the kit's debug-logs key is kept,
// and after a change of the environment only the overrides just chosen, which that start then uses.
TEST_F(MenuPagesFlow, AWipeQuitsAndTheNextStartIsAFirstStartWithOnlyWhatTheWipeKeeps) {
  for (const bool environment : {false, true}) {
    SCOPED_TRACE(environment ? "Environment" : "Delete All Data");
    tutorialDone = true;
    Start();
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    Preferences::SetInt(ClearDataHelper::DebugLogsKey, 1);
    ASSERT_FALSE(std::filesystem::is_empty(File(""))) << "the game has stored files to wipe";
    OpenMenu();
    if (environment) {
      TapEntry("Environment");
      for (const char* name : {"Production", "Staging", "Development"}) EXPECT_TRUE(game->CanTap(name)) << name;
      Run("tap Staging");
    } else {
      Run("tap Delete All Data");
    }
    EXPECT_TRUE(AppEvents::Get().quitRequested);
    Quit();

    const Json preferences = Json::Parse(*Files::ReadText(options.dataDirectory / "preferences.json"));
    std::vector<std::string> kept;
    for (const auto& [key, value] : preferences.Entries()) kept.push_back(key);
    // The environment's wipe takes every key, and stores the choice after it.
    const std::vector<std::string> expected =
        environment ? std::vector<std::string>{"CRV_LiveOps_EnvironmentOverride", "CRV_GameServer_EnvironmentOverride"}
                    : std::vector<std::string>{std::string(ClearDataHelper::DebugLogsKey)};
    EXPECT_THAT(kept, testing::UnorderedElementsAreArray(expected));
    EXPECT_TRUE(!std::filesystem::exists(File("")) || std::filesystem::is_empty(File("")));

    tutorialDone = false;
    Start();
    EXPECT_TRUE(Await([] { return GameStates::Get().GameMode() == GameModes::Tutorial; })) << "a first start";
    EXPECT_EQ(Corvane::GameServerConfig::Load()->Environment(),
              environment ? Corvane::ServerEnvironment::Staging : Corvane::ServerEnvironment::Production);
  }
}

// Random taps, drags, keys and pauses over a debug install, from its menu on. They are kept off the entries that wipe
// the data, quit or fail on purpose, by hiding those controls before each action: no fault reaches the frame loop.
TEST_F(MenuPagesFlow, MonkeyActionsOverADebugInstallLeaveNoFault) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  OpenMenu();
  Random::Seed(40);  // The same run each time.
  const std::set<std::string, std::less<>> drastic = {"Environment",
                                                      "Delete All Data",
                                                      "ClearCache (Asset Bundles and Files)",
                                                      "Delete Preferences (Kit and Game)",
                                                      "Delete Data Folder (Kit and Game Files)",
                                                      "Trigger Exception",
                                                      "Trigger Crash",
                                                      "Trigger NRE"};
  for (int action = 0; action < 600; ++action) {
    if (const DebugScreenView* view = View())
      for (const auto& cell : view->list.Cells)
        if (drastic.contains(cell->TitleText->text))
          for (const Handle<Node>& holder : {cell->ActionButtonHolder, cell->DropDown}) holder->SetActive(false);
    game->Monkey(1);
  }
  EXPECT_FALSE(AppEvents::Get().quitRequested);
}

// The driver's own monkey, told the names of those entries, never presses them, though it goes back into the menu
// whenever it has left it: the stored files stay and the game does not quit.
TEST_F(MenuPagesFlow, MonkeyToldToSpareTheDrasticEntriesNeverPressesThem) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  Random::Seed(41);
  const std::string monkey =
      "monkey 1 Environment|Delete All Data|ClearCache (Asset Bundles and Files)|Delete Preferences (Kit and Game)"
      "|Delete Data Folder (Kit and Game Files)|Trigger Exception|Trigger Crash|Trigger NRE";
  for (int action = 0; action < 400 && !AppEvents::Get().quitRequested; ++action) {
    if (Header() == "(closed)")
      for (const char* opens : {"Settings", "DebugMenu"})
        if (game->CanTap(opens)) Run(tap + opens);
    Run(monkey);
  }
  EXPECT_FALSE(AppEvents::Get().quitRequested);
  EXPECT_FALSE(std::filesystem::is_empty(File(""))) << "the stored files are still there";
}

// The journey finished from the menu reveals its four pages together, the one in view and those beside it: every
// block still pops in and every row is still swept, and the lobby hears the end once the last page is revealed.
TEST_F(MenuPagesFlow, AJourneyFinishedFromTheMenuRevealsItsPagesWithEveryEffect) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  OpenMenu();
  TapEntry("Progression Events");
  TapEntry("Complete Current Journey");
  int pages = 0;
  auto& events = LobbyJourneyEvents::Get();
  events.LobbyPageRevealAnimationComplete.Subscribe(Scenes::Get().Active()->Root(), [&](LobbyPageHandle) { ++pages; });
  while (Header() != "(closed)") Run("back");
  ASSERT_TRUE(Await([&] { return pages == 4 && !LobbyState::LobbyAnimationActive(); }));
  EXPECT_FALSE(Logged("has reached max items")) << "a pool ran out";
  EXPECT_FALSE(Logged("Failsafe activated"));
}

}  // namespace
}  // namespace Kestrel::DebugMenu
