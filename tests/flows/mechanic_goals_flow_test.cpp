#include "engine/audio/audio.h"
#include "engine/io/files.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/apples/bank_apples.h"
#include "gameplay/mechanics/balloons/balloon_views.h"
#include "gameplay/mechanics/balloons/balloons.h"
#include "gameplay/mechanics/boxes/box_views.h"
#include "gameplay/mechanics/butterflies/butterflies.h"
#include "gameplay/mechanics/butterflies/butterfly_ctrl.h"
#include "gameplay/mechanics/fireworks/fireworks.h"
#include "gameplay/mechanics/fireworks/fireworks_views.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "gameplay/mechanics/gems/gem_goal_views.h"
#include "gameplay/mechanics/gems/gems.h"
#include "gameplay/mechanics/goal_display.h"
#include "gameplay/mechanics/level_goals.h"
#include "meta/end_game/end_game_screen.h"
#include "shared/shell/event_hubs.h"
#include "tests/support/one_level_journey.h"
#include "tests/support/recording_tracker.h"

namespace Testing {
namespace {

using namespace Kestrel;

// The layered engine is the one that the remote flag turns on.
enum class GameEngine { Classic, Layered };

struct MechanicGoalsFlow : OneLevelJourneyFlow {
  // For the next start.
  void Use(GameEngine engine) {
    if (engine == GameEngine::Classic) return;
    options.remoteConfig = temp.path / "layered-engine.json";
    Files::Write(options.remoteConfig, R"({"new_gameplay_system_enabled": true})");
  }

  // A journey of one level with these goals, on a board whose bottom row lacks only its last block, under the given
  // row above it; and a second level with the next goals, when there are any.
  void StartLevel(std::string_view goals, std::vector<std::string> bottomRow, std::vector<std::string> rowAbove = {},
                  std::string_view nextGoals = {}) {
    std::vector<std::string> grid(kBoardCells - 2 * kBoardSize, "0");
    rowAbove.resize(kBoardSize, "0");
    bottomRow.resize(kBoardSize, "0");
    grid.insert(grid.end(), rowAbove.begin(), rowAbove.end());
    grid.insert(grid.end(), bottomRow.begin(), bottomRow.end());
    // Boxes only from the board, and butterflies by the built-in settings: the server's settings would deal boxes in
    // the bank and send butterflies in more sparingly.
    levels =
        fmt::format(R"({{"butterflyConfig":{{}},"levels":[{{"id":"mechanics","boxConfig":{{"boxesSpawnInBank":false}},)"
                    R"("goals":{{"targets":{},"grid":["{}"]}}}}{}]}})",
                    goals, Join(grid, R"(",")"),
                    nextGoals.empty() ? "" : fmt::format(R"(,{{"id":"next","goals":{{"targets":{}}}}})", nextGoals));
    StartAgain();
  }

  // Wins the level and describes the won screen's goal items once they are revealed.
  std::vector<std::string> WonScreenGoals() {
    std::vector<std::string> shown;
    const Json played = game->Execute("play 60");
    EXPECT_EQ(played["outcome"].As<std::string>(), "won") << game->State().Dump();
    EXPECT_TRUE(Await([&] { return game->CanTap("NextLevel"); }));
    game->Execute("wait 1");  // The items are revealed one after another.
    EXPECT_EQ(game->State()["journey"]["level"].As<int>(), 1);
    const auto* screen = Scenes::Get().Find<GameEndScreen>();
    if (!screen || !screen->levelGoals) return shown;
    for (const auto& generator : screen->levelGoals->goalHudGeneratorCtrls)
      for (const auto& item : generator->hudItemViewCtrls)
        shown.push_back(fmt::format("{} {} '{}' {}", item->GoalGuid(), item->goalCompleted ? "ticked" : "open",
                                    item->goalTargetText->text, item->GetNode().IsActive() ? "shown" : "hidden"));
    return shown;
  }
};

TEST_F(MechanicGoalsFlow, ClearingTheLineThatHoldsTheGemsWinsAGemLevel) {
  StartLevel(R"([{"enabled":true,"targetType":"gem_red","targetValue":2},)"
             R"({"enabled":true,"targetType":"gem_blue","targetValue":1}])",
             {"bg", "ab", "bg", "ab", "ba", "ab", "ab"});
  Json state = game->State();
  EXPECT_EQ(state["goals"].Dump(),
            R"([{"type":"gem_red","target":2,"left":2},{"type":"gem_blue","target":1,"left":1}])");
  EXPECT_EQ(state["board"][56].As<int>(), 26);

  const Json played = game->Execute("play 30");
  EXPECT_EQ(played["outcome"].As<std::string>(), "won") << game->State().Dump();
  EXPECT_EQ(game->State()["board"][56].As<int>(), 0);
  EXPECT_TRUE(Logged("[GemsStateOnAllGemsCollected]"));  // The saved game knows the level is won.
}

// The goal display in a gem level hears when the rules have counted every gem, once, and its rows shine.
TEST_F(MechanicGoalsFlow, TheGemRowsShineOnceWhenEveryGemIsCounted) {
  StartLevel(R"([{"enabled":true,"targetType":"gem_red","targetValue":2}])",
             {"bg", "ab", "bg", "ab", "ab", "ab", "ab"});
  auto* hud = Scenes::Get().Find<GemGoalHudCtrl>();
  ASSERT_TRUE(hud);
  int reached = 0;
  hud->onGoalReached.Subscribe(*hud, [&reached] { ++reached; });
  Audio::Get().TakePlayed();
  std::vector<std::string> cues;
  std::string outcome = "going";
  for (int move = 0; move < 30 && outcome == "going"; ++move) {
    outcome = game->Execute("play 1")["outcome"].As<std::string>();
    EXPECT_EQ(reached, outcome == "won") << "move " << move;
    std::ranges::copy(Audio::Get().TakePlayed(), std::back_inserter(cues));
  }
  ASSERT_EQ(outcome, "won") << game->State().Dump();
  game->Execute("wait 3");
  std::ranges::copy(Audio::Get().TakePlayed(), std::back_inserter(cues));
  EXPECT_EQ(reached, 1);
  EXPECT_EQ(std::ranges::count(cues, "sheen"), 1) << Join(cues, " ");
}

TEST_F(MechanicGoalsFlow, TheBankDealsGemsOfTheKindStillWanted) {
  StartLevel(R"([{"enabled":true,"targetType":"gem_red","targetValue":9}])", {});
  const Json bank = game->State()["bank"];
  // Without gem settings the last shape always carries one.
  EXPECT_THAT(bank[2]["cells"].As<std::vector<int>>(), testing::Contains(26));
  for (int slot = 0; slot < 3; ++slot)
    for (const int cell : bank[slot]["cells"].As<std::vector<int>>()) EXPECT_TRUE(cell <= 8 || cell == 26) << cell;
}

TEST_F(MechanicGoalsFlow, AResumedLevelKeepsTheGemsItHadCollected) {
  StartLevel(R"([{"enabled":true,"targetType":"gem_red","targetValue":9}])",
             {"bg", "ab", "bg", "ab", "ab", "ab", "ab"});
  const auto left = [this] { return game->State()["goals"][0]["left"].As<int>(); };
  for (int move = 0; move < 20 && left() == 9; ++move) {
    const Json answer = game->Execute("play 1");
    ASSERT_EQ(answer["outcome"].As<std::string>(), "going") << game->State().Dump();
  }
  const int collected = 9 - left();
  ASSERT_GE(collected, 2);
  Kill();
  StartAgain();
  EXPECT_EQ(game->State()["scene"].As<std::string>(), "3-Game");
  EXPECT_EQ(left(), 9 - collected);
  EXPECT_EQ(game->State()["board"][56].As<int>(), 0);
}

// The win moves the journey on to a level with other goals before the end screen opens; the screen still lists the
// won level's goals, each met.
TEST_F(MechanicGoalsFlow, TheEndScreenListsTheWonLevelsGoalsAllMet) {
  StartLevel(R"([{"enabled":true,"targetType":"gem_red","targetValue":2},)"
             R"({"enabled":true,"targetType":"gem_blue","targetValue":1}])",
             {"bg", "ab", "bg", "ab", "ba", "ab", "ab"}, {},
             R"([{"enabled":true,"targetType":"apple_red","targetValue":2}])");
  EXPECT_THAT(WonScreenGoals(), testing::ElementsAre("gem_red ticked '' shown", "gem_blue ticked '' shown"));
}

// Fireworks and boxes keep their counts in the level's states rather than in goal records: the rows still show the
// won level's counts once the journey holds a level of another kind.
TEST_F(MechanicGoalsFlow, TheEndScreenListsAWonLevelsFireworksAndBoxesAllMet) {
  StartLevel(R"([{"enabled":true,"targetType":"fireworks","targetValue":2},)"
             R"({"enabled":true,"targetType":"box","targetValue":3}])",
             {"da", "ab|ga2", "da", "ab|ga1", "ab", "ab", "ab"}, {},
             R"([{"enabled":true,"targetType":"gem_red","targetValue":4}])");
  EXPECT_THAT(WonScreenGoals(), testing::ElementsAre("box ticked '' shown", "fireworks ticked '' shown"));
}

// Whatever follows the win (the goals' events again, more points, another check of the goals) neither wins the level
// again nor moves the journey on twice.
TEST_F(MechanicGoalsFlow, AWinCountsOnceWhateverEventsFollowIt) {
  RecordingTracker analytics;
  prepare = [&] { analytics.Install(); };
  StartLevel(R"([{"enabled":true,"targetType":"gem_red","targetValue":2}])",
             {"bg", "ab", "bg", "ab", "ab", "ab", "ab"});
  ASSERT_EQ(game->Execute("play 30")["outcome"].As<std::string>(), "won") << game->State().Dump();
  const std::string journey = game->State()["journey"].Dump();
  GemEvents::Get().AllGemsCollected.Raise();
  ScoreEvents::Get().CurrentScoreChanged.Raise();
  Scenes::Get().Find<LevelGoalCtrl>()->CheckTargetRules();
  Scenes::Get().Find<LevelGoalCtrl>()->ChangeState();
  game->Execute("wait 3");
  EXPECT_EQ(game->State()["journey"].Dump(), journey);
  const std::vector<std::string> events = analytics.Take();
  for (const char* once : {"Journey_Level_Won1 Journey", "Game_End Journey Game_Screen reason=win",
                           "Screen_Shown Journey Game_Win event_id=", "Event_Complete Journey event_id=3"})
    EXPECT_EQ(std::ranges::count(events, once), 1) << once << " in " << Join(events, ", ");
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// The shipped flower and apple kinds, found by the goals' texts: the board's layers are there for them, the rows count
// them, and a win reports every goal met although it sets the level's targets up afresh.
TEST_F(MechanicGoalsFlow, ClearingTheLineThatHoldsTheFlowerWinsAFlowerLevel) {
  StartLevel(R"([{"enabled":true,"targetType":"flower_daisy","targetValue":1}])",
             {"ab|ib", "ab", "bg", "ab", "ab", "ab", "ab"});
  EXPECT_EQ(game->State()["goals"].Dump(), R"([{"type":"flower_daisy","target":1,"left":1}])");
  ASSERT_TRUE(FlowerState::GoalTargets()[0]);

  const Json played = game->Execute("play 30");
  EXPECT_EQ(played["outcome"].As<std::string>(), "won") << game->State().Dump();
  EXPECT_EQ(game->State()["goals"].Dump(), R"([{"type":"flower_daisy","target":1,"left":0}])");
}

TEST_F(MechanicGoalsFlow, AnAppleThatFallsIntoTheClearedBottomRowWinsAnAppleLevel) {
  StartLevel(R"([{"enabled":true,"targetType":"apple_green","targetValue":1}])",
             {"ab", "ab", "bg", "ab", "ab", "ab", "ab"}, {"0", "0", "mb"});
  EXPECT_EQ(game->State()["goals"].Dump(), R"([{"type":"apple_green","target":1,"left":1}])");
  EXPECT_EQ(game->State()["board"][50].As<int>(), 221);

  const Json played = game->Execute("play 30");
  EXPECT_EQ(played["outcome"].As<std::string>(), "won") << game->State().Dump();
  EXPECT_EQ(game->State()["board"][50].As<int>(), 0);
  game->Execute("wait 1");
  // The win has set the last level up again, with targets afresh; the level in play still reads as won.
  EXPECT_EQ(std::pair(AppleState::TotalApplesRequired(), AppleState::TotalApplesCollected()), std::pair(1, 0));
  EXPECT_EQ(game->State()["goals"].Dump(), R"([{"type":"apple_green","target":1,"left":0}])");
}

// The bank deals only the apples still wanted beyond those in play, as the layered board has them.
TEST_F(MechanicGoalsFlow, TheBankOfTheLayeredEngineDealsTheApplesNotYetOnItsBoard) {
  Use(GameEngine::Layered);
  StartLevel(R"([{"enabled":true,"targetType":"apple_green","targetValue":3}])",
             {"ab", "ab", "bg", "ab", "ab", "ab", "ab"}, {"0", "0", "mb"});
  ASSERT_EQ(game->State()["engine"], "layered");
  const auto wanted = [] {
    return GetShuffledAppleModelsForBankSpawnQry::Execute(5)
        .value_or(std::vector<std::shared_ptr<AppleDataModel>>{})
        .size();
  };
  EXPECT_EQ(wanted(), 2u);

  for (int move = 0; move < 10 && AppleState::TotalApplesCollected() == 0; ++move)
    ASSERT_EQ(game->Execute("play 1")["outcome"].As<std::string>(), "going");
  game->Execute("wait 1");
  ASSERT_EQ(AppleState::TotalApplesCollected(), 1);
  const Json board = game->State()["board"];
  std::size_t onBoard = 0;
  for (int cell = 0; cell < kBoardCells; ++cell) onBoard += board[cell].As<int>() == 221;
  EXPECT_EQ(wanted(), 2 - onBoard);
}

// A crate counts the apples it still holds, once whatever cells it covers.
TEST_F(MechanicGoalsFlow, TheBankOfTheLayeredEngineCountsTheApplesInACrateOnce) {
  Use(GameEngine::Layered);
  StartLevel(R"([{"enabled":true,"targetType":"apple_red","targetValue":5}])",
             {"ab", "ab", "bg", "ab", "oa2", "oa2", "ab"}, {"0", "0", "ma", "0", "oa2", "oa2"});
  ASSERT_EQ(game->State()["engine"], "layered");
  EXPECT_EQ(
      GetShuffledAppleModelsForBankSpawnQry::Execute(5).value_or(std::vector<std::shared_ptr<AppleDataModel>>{}).size(),
      2u);
}

// A game killed while fireworks fly, balloons rise and boxes burst comes back with views that match its cells.
TEST_F(MechanicGoalsFlow, AResumedLevelShowsItsCratesBoxesAndBunchesAsSaved) {
  StartLevel(R"([{"enabled":true,"targetType":"fireworks","targetValue":3},)"
             R"({"enabled":true,"targetType":"box","targetValue":9},)"
             R"({"enabled":true,"targetType":"balloon_red","targetValue":9}])",
             {"da", "ab|ga3", "ca2", "ab|ga2", "da", "ab|ga1", "ca0"}, {"ca4", "ab|ga3", "ab", "da", "ab"});
  for (int move = 0; move < 3; ++move) ASSERT_EQ(game->Execute("play 1")["outcome"].As<std::string>(), "going");
  Kill();
  StartAgain();

  const GridCtrl& grid = *Scenes::Get().Find<GridCtrl>();
  int fireworks = 0, balloons = 0, boxes = 0;
  for (const auto& row : grid.GridCells) {
    for (const auto& tile : row) {
      fireworks += tile->IsFireworksCell();
      balloons += tile->IsBalloonCell();
      if (!tile->IsBoxCell()) continue;
      ++boxes;
      ASSERT_TRUE(tile->boxView) << tile->RowIdx << "," << tile->ColIdx;
      const int value = tile->GetCellOrMechanicCellValue(MechanicBlockTypes::Box);
      EXPECT_EQ(tile->boxView->Get<BoxViewCtrl>()->image->sprite, BoxLooks()->ForValue(value).sprite);
    }
  }
  EXPECT_GT(fireworks * balloons * boxes, 0) << "something of each is left";
  const Node& root = Scenes::Get().Active()->Root();
  EXPECT_EQ(std::ssize(root.FindAll<FireworksCrateCtrl>()), fireworks);
  const auto bunches = root.FindAll<BalloonGroupCtrl>();
  ASSERT_EQ(std::ssize(bunches), balloons);
  for (const auto& bunch : bunches) {
    const int value =
        grid.GridCells[bunch->RowIdx()][bunch->ColumnIdx()]->GetCellOrMechanicCellValue(MechanicBlockTypes::Balloon);
    EXPECT_EQ(bunch->Shown(), BalloonState::GetBalloonCountFromValue(value));
  }
}

struct MechanicLevel {
  std::string name, goals;
  std::vector<std::string> bottomRow, rowAbove;
};

// A test of these runs once on each engine it is given.
template <class Level>
struct OnEachEngine : MechanicGoalsFlow, testing::WithParamInterface<std::tuple<Level, GameEngine>> {
  OnEachEngine() { Use(std::get<GameEngine>(this->GetParam())); }
  const Level& Param() const { return std::get<Level>(this->GetParam()); }
  static std::string Name(const testing::TestParamInfo<std::tuple<Level, GameEngine>>& info) {
    return std::get<Level>(info.param).name +
           (std::get<GameEngine>(info.param) == GameEngine::Layered ? "OnTheLayeredEngine" : "");
  }
};

struct MechanicLevelFlow : OnEachEngine<MechanicLevel> {};

// Each begins with its goal open and is won by what its cleared lines collect.
TEST_P(MechanicLevelFlow, IsWonThroughItsClearedLines) {
  StartLevel(Param().goals, Param().bottomRow, Param().rowAbove);
  if (std::get<GameEngine>(GetParam()) != GameEngine::Classic) EXPECT_EQ(game->State()["engine"], "layered");
  const Json left = game->State()["goals"][0]["left"];
  const Json played = game->Execute("play 60");
  EXPECT_EQ(played["outcome"].As<std::string>(), "won") << game->State().Dump();
  EXPECT_GT(left.As<int>(), 0);
}

struct ShownMechanic {
  std::string name, goals;
  std::vector<std::string> bottomRow;
  std::vector<std::string> cues;  // Beginnings of the names of the cues that it must play.
  std::string outcome = "won";
};

struct ShownMechanicFlow : OnEachEngine<ShownMechanic> {
  // The counts that the goal's rows on screen show.
  static std::vector<std::string> Rows(const std::string& type) {
    std::vector<std::string> counts;
    for (const auto& row : Scenes::Get().Active()->Root().FindAll<GoalHudItemViewCtrl>())
      if (row->GoalGuid() == type && row->goalTargetText) counts.push_back(row->goalTargetText->text);
    return counts;
  }
};

// What flies or bursts from the board plays its cues, and the goal's row counts down to none as it lands.
TEST_P(ShownMechanicFlow, PlaysItsCuesAndItsRowCountsEveryCollection) {
  StartLevel(Param().goals, Param().bottomRow);
  const std::string type = game->State()["goals"][0]["type"].As<std::string>();
  game->Execute("wait 4");  // The goals fly into the HUD.
  const std::string target = std::to_string(game->State()["goals"][0]["target"].As<int>());
  ASSERT_THAT(Rows(type), testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(target)));
  Audio::Get().TakePlayed();
  // Move by move, since the record of cues keeps only the latest.
  std::vector<std::string> cues;
  std::string outcome = "going";
  for (int move = 0; move < 1000 && outcome == "going"; ++move) {
    outcome = game->Execute("play 1")["outcome"].As<std::string>();
    std::ranges::copy(Audio::Get().TakePlayed(), std::back_inserter(cues));
  }
  ASSERT_EQ(outcome, Param().outcome) << game->State().Dump();
  game->Execute("wait 3");  // The last flights end.
  std::ranges::copy(Audio::Get().TakePlayed(), std::back_inserter(cues));
  for (const std::string& cue : Param().cues)
    EXPECT_TRUE(std::ranges::any_of(cues, [&cue](const std::string& each) { return each.starts_with(cue); }))
        << cue << " in " << Join(cues, " ");
  const int left = game->State()["goals"][0]["left"].As<int>();
  EXPECT_EQ(left > 0, Param().outcome == "lost");
  EXPECT_THAT(Rows(type), testing::Each(left > 0 ? std::to_string(left) : ""));
}

INSTANTIATE_TEST_SUITE_P(
    EachShownMechanic, ShownMechanicFlow,
    testing::Combine(
        testing::Values(ShownMechanic{"Fireworks",
                                      R"([{"enabled":true,"targetType":"fireworks","targetValue":2}])",
                                      {"da", "ab", "da", "ab", "ab", "ab", "ab"},
                                      {"firework-launch", "firework-burst"}},
                        // The rows shine once every gem is counted.
                        ShownMechanic{"Gems",
                                      R"([{"enabled":true,"targetType":"gem_red","targetValue":2}])",
                                      {"bg", "ab", "bg", "ab", "ab", "ab", "ab"},
                                      {"whoosh", "collect", "sheen"}},
                        // The level is over before the flower lands, so it throws no seeds.
                        ShownMechanic{"Flowers",
                                      R"([{"enabled":true,"targetType":"flower_daisy","targetValue":1}])",
                                      {"ab|ib", "ab", "bg", "ab", "ab", "ab", "ab"},
                                      {"collect"},
                                      "won"},
                        ShownMechanic{"Boxes",
                                      R"([{"enabled":true,"targetType":"box","targetValue":3}])",
                                      {"ab|ga2", "ab", "ab|ga1", "ab", "ab", "ab", "ab"},
                                      {"crack"}},
                        ShownMechanic{"Balloons",
                                      R"([{"enabled":true,"targetType":"balloon_green","targetValue":2}])",
                                      {"cb", "ab", "cb", "ab", "ab", "ab", "ab"},
                                      {"pop"}},
                        // Lost with some collected: the rows show what is still missing. A firework's crate stays and
                        // sends one at each clear through it, so only a great many would do.
                        ShownMechanic{"FireworksLost",
                                      R"([{"enabled":true,"targetType":"fireworks","targetValue":500}])",
                                      {"da", "ab", "da", "ab", "ab", "ab", "ab"},
                                      {"firework-launch", "firework-burst", "no-space"},
                                      "lost"},
                        ShownMechanic{"BoxesLost",
                                      R"([{"enabled":true,"targetType":"box","targetValue":20}])",
                                      {"ab|ga2", "ab", "ab|ga1", "ab", "ab", "ab", "ab"},
                                      {"crack", "no-space"},
                                      "lost"},
                        ShownMechanic{"BalloonsLost",
                                      R"([{"enabled":true,"targetType":"balloon_green","targetValue":9}])",
                                      {"cb", "ab", "cb", "ab", "ab", "ab", "ab"},
                                      {"pop", "no-space"},
                                      "lost"},
                        // The bank deals a gem or more in each bank, never as many as this.
                        ShownMechanic{"GemsLost",
                                      R"([{"enabled":true,"targetType":"gem_red","targetValue":99}])",
                                      {"bg", "ab", "bg", "ab", "ab", "ab", "ab"},
                                      {"whoosh", "collect", "losing-move"},
                                      "lost"},
                        // A collected flower plants vines near it, but not enough of them.
                        ShownMechanic{"FlowersLost",
                                      R"([{"enabled":true,"targetType":"flower_daisy","targetValue":99}])",
                                      {"ab|ib", "ab", "ab", "ab|ib", "ab", "ab", "ab"},
                                      {"seed-spit-", "vine-sprout-", "flower-sprout-", "losing-move"},
                                      "lost"}),
        testing::Values(GameEngine::Classic, GameEngine::Layered)),
    ShownMechanicFlow::Name);

INSTANTIATE_TEST_SUITE_P(
    EachMechanic, MechanicLevelFlow,
    testing::Combine(testing::Values(MechanicLevel{"Fireworks",
                                                   R"([{"enabled":true,"targetType":"fireworks","targetValue":2}])",
                                                   {"da", "ab", "da", "ab", "ab", "ab", "ab"}},
                                     MechanicLevel{"Boxes",
                                                   R"([{"enabled":true,"targetType":"box","targetValue":3}])",
                                                   {"ab|ga2", "ab", "ab|ga1", "ab", "ab", "ab", "ab"}},
                                     MechanicLevel{"Balloons",
                                                   R"([{"enabled":true,"targetType":"balloon_green","targetValue":2}])",
                                                   {"cb", "ab", "cb", "ab", "ab", "ab", "ab"}},
                                     MechanicLevel{
                                         "Butterflies",
                                         R"([{"enabled":true,"targetType":"butterfly_yellow","targetValue":1}])",
                                         {"ab|fb", "ab", "ab", "ab", "ab", "ab", "ab"}},
                                     // The apple falls into the cleared row and out of the board.
                                     MechanicLevel{"Apples",
                                                   R"([{"enabled":true,"targetType":"apple_red","targetValue":1}])",
                                                   {"ab", "ab", "ab", "ab", "ab", "ab", "ab"},
                                                   {"0", "0", "ma"}},
                                     // The full bottom row waits under its curtain, which rises as the row above
                                     // clears.
                                     MechanicLevel{"Curtains",
                                                   R"([{"enabled":true,"targetType":"flower_daisy","targetValue":1}])",
                                                   {"ab|ib|na1", "ab", "ab", "ab", "ab", "ab", "ab", "ab"},
                                                   {"ab", "ab", "ab", "ab", "ab", "ab", "ab"}}),
                     testing::Values(GameEngine::Classic, GameEngine::Layered)),
    MechanicLevelFlow::Name);

// Butterflies rest on the level's blocks, more fly in as shapes are placed, and each that a cleared line collects flies
// to its row, which counts it as it arrives.
struct ButterflyFlow : MechanicGoalsFlow {
  static int Views() { return std::ssize(Scenes::Get().FindAll<ButterflyCtrl>()); }
  int Left() { return game->State()["goals"][0]["left"].As<int>(); }
};

TEST_F(ButterflyFlow, ALevelIsWonAsItsButterfliesReachTheirRowWithTheirCues) {
  StartLevel(R"([{"enabled":true,"targetType":"butterfly_yellow","targetValue":3}])",
             {"ab|fb", "ab", "ab", "ab", "ab|fb", "ab", "ab"});
  EXPECT_EQ(Views(), 2);  // The grid's own, and none at the start beside them.
  if (const char* shots = std::getenv("QUENDRIX_SHOTS")) game->Execute(fmt::format("shot {}/butterflies.png", shots));
  Audio::Get().TakePlayed();
  const Json played = game->Execute("play 60");
  EXPECT_EQ(played["outcome"].As<std::string>(), "won") << game->State().Dump();
  EXPECT_EQ(Left(), 0);
  EXPECT_THAT(Audio::Get().TakePlayed(), testing::IsSupersetOf({"butterfly-land", "butterfly-collect"}));
}

TEST_F(ButterflyFlow, ALevelThatRunsOutOfRoomIsLostWithButterfliesStillWanted) {
  std::vector<std::string> grid(kBoardCells, "0");
  for (int i = 0; i < 7 * kBoardSize; ++i)  // Chequered, but for the bottom row.
    if ((i / kBoardSize + i % kBoardSize) % 2 == 0) grid[i] = "ab";
  grid[0] = "ab|fa";
  levels =
      fmt::format(R"({{"levels":[{{"id":"lost","goals":{{"targets":[{{"enabled":true,"targetType":"butterfly_blue",)"
                  R"("targetValue":99}}],"grid":["{}"]}}}}]}})",
                  Join(grid, R"(",")"));
  StartAgain();
  EXPECT_EQ(Views(), 1);
  Audio::Get().TakePlayed();
  const Json played = game->Execute("play 400");
  EXPECT_EQ(played["outcome"].As<std::string>(), "lost") << game->State().Dump();
  EXPECT_GT(Left(), 0);
  // Resting butterflies hop on the way, and land again.
  EXPECT_THAT(Audio::Get().TakePlayed(),
              testing::IsSupersetOf({"butterfly-launch", "butterfly-land", "butterfly-collect"}));
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// The rules counted a butterfly as its line cleared, and the game was saved; the flight to its row is lost with the
// kill, and the resumed board shows a butterfly on every cell that holds one.
TEST_F(ButterflyFlow, AGameKilledWhileAButterflyFliesToItsRowResumesFromItsSave) {
  StartLevel(R"([{"enabled":true,"targetType":"butterfly_yellow","targetValue":4}])",
             {"ab|fb", "ab", "ab", "ab", "ab|fb", "ab", "ab"});
  const auto onBoard = [] {
    const std::vector<int>* layer =
        Scenes::Get().Find<GridCtrl>()->GetGridDataLayerForMechanic(MechanicBlockTypes::Butterfly);
    return layer ? static_cast<int>(std::ranges::count_if(*layer, [](int kind) { return kind > 0; })) : 0;
  };
  bool flying = false;
  for (int move = 0; move < 30 && !flying; ++move) {
    ASSERT_EQ(game->Execute("play 1")["outcome"].As<std::string>(), "going") << game->State().Dump();
    for (const auto& view : Scenes::Get().FindAll<ButterflyCtrl>())
      flying |= dynamic_cast<const ButterflyFlyToHudState*>(view->StateMachine()->Current()) != nullptr;
  }
  ASSERT_TRUE(flying);
  const int collected = ButterflyState::GetButterflyTargets()[0]->CollectedCount;
  Kill();
  StartAgain();
  EXPECT_EQ(ButterflyState::GetButterflyTargets()[0]->CollectedCount, collected);
  EXPECT_EQ(Left(), 4 - collected);
  EXPECT_GT(onBoard(), 0);
  EXPECT_EQ(Views(), onBoard());
  for (const auto& view : Scenes::Get().FindAll<ButterflyCtrl>()) {
    ASSERT_TRUE(view->TargetCell());
    EXPECT_EQ(view->TargetCell()->GetMechanicCellValue(MechanicBlockTypes::Butterfly), 160);
  }
}

}  // namespace
}  // namespace Testing
