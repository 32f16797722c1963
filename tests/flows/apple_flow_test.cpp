#include "engine/audio/audio.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/game_events.h"
#include "gameplay/mechanics/apples/apple_crate_views.h"
#include "gameplay/mechanics/apples/apple_crates.h"
#include "gameplay/mechanics/apples/apple_views.h"
#include "gameplay/mechanics/apples/apples.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using testing::Contains;
using testing::IsSupersetOf;

// Rows from the top: "r" and "g" red and green apples, "b" a block, "x" a red apple under three boxes, "C" a lidded
// crate of red apples (its four cells), "." empty.
using Board = std::vector<std::string>;

struct AppleFlow : FlowTest {
  // `settings`: more members of the levels file, each led by a comma.
  void StartLevel(std::string_view goals, const Board& rows, std::string_view crate = "oa2",
                  std::string_view settings = "") {
    std::vector<std::string> grid;
    for (std::string row : rows) {
      row.resize(kBoardSize, '.');
      for (const char cell : row)
        grid.push_back(
            cell == 'C'
                ? std::string(crate)
                : std::map<char, std::string>{{'.', "0"}, {'b', "ab"}, {'r', "ma"}, {'g', "mb"}, {'x', "ma|ga3"}}.at(
                      cell));
    }
    grid.resize(kBoardCells, "0");
    levels = fmt::format(R"({{"levels":[{{"id":"mechanics","goals":{{"targets":{},"grid":["{}"]}}}}]{}}})", goals,
                         Join(grid, R"(",")"), settings);
    StartAgain();
  }
  // Also after a kill: the journey comes from the server at each start.
  void StartAgain() { ASSERT_TRUE(StartJourneyOf(levels)); }
  std::string Outcome(int moves) {
    const Json played = game->Execute(fmt::format("play {}", moves));
    return played["outcome"].As<std::string>();
  }
  int Left() const { return game->State()["goals"][0]["left"].As<int>(); }
  // Every apple of the apple layer has its view, on its cell or falling to it, and there are no others.
  static testing::AssertionResult ViewsMatchTheLayer() {
    const GridCtrl& grid = *Scenes::Get().Find<GridCtrl>();
    const auto views = Scenes::Get().Active()->Root().FindAll<AppleViewCtrl>();
    const std::vector<int>& layer = *grid.GetGridDataLayerForMechanic(MechanicBlockTypes::Apple);
    const auto apples = std::ranges::count_if(layer, [](int value) { return value > 0; });
    if (std::ssize(views) != apples)
      return testing::AssertionFailure() << views.size() << " views for " << apples << " apples";
    for (const auto& view : views) {
      const Vec2 at = view->GetNode().WorldPosition();
      bool found = false;
      for (const auto& row : grid.GridCells)
        for (const auto& tile : row) {
          const Vec2 cell = tile->GetNode().WorldPosition();
          found |=
              layer[tile->RowIdx * kBoardSize + tile->ColIdx] > 0 && std::abs(cell.x - at.x) < 1 && at.y >= cell.y - 1;
        }
      if (!found) return testing::AssertionFailure() << "a view at " << at.x << ", " << at.y << " has no apple";
    }
    return testing::AssertionSuccess();
  }

  std::string levels;
};

TEST_F(AppleFlow, AnAppleLevelIsWonAsApplesFallThroughTheClearedRowAndFlyToTheirGoal) {
  StartLevel(R"([{"enabled":true,"targetType":"apple_red","targetValue":1},)"
             R"({"enabled":true,"targetType":"apple_green","targetValue":1}])",
             {"", "", "", "", "", "", "..r.g", "bbbbbbb."});
  EXPECT_EQ(game->State()["goals"].Dump(),
            R"([{"type":"apple_red","target":1,"left":1},{"type":"apple_green","target":1,"left":1}])");
  EXPECT_TRUE(ViewsMatchTheLayer());
  Audio::Get().TakePlayed();

  // Once the bottom row clears, both fall into it and leave the board.
  EXPECT_EQ(Outcome(30), "won") << game->State().Dump();
  game->Wait(2);  // The goals are met as the apples leave; their rows count them when they land.
  EXPECT_EQ(game->State()["goals"][0]["left"].As<int>() + game->State()["goals"][1]["left"].As<int>(), 0);
  EXPECT_THAT(Audio::Get().TakePlayed(), IsSupersetOf({"whoosh", "collect"}));
  EXPECT_EQ(AppleState::Get().ApplesToCollect, 0);
}

TEST_F(AppleFlow, AWonLevelLeadsToTheNextOnlyOnceNoAppleIsStillFlyingToItsGoal) {
  StartLevel(R"([{"enabled":true,"targetType":"apple_red","targetValue":1}])",
             {"", "", "", "", "", "", "..r", "bbbbbbb."});
  const std::string level = levels.substr(std::string_view(R"({"levels":[)").size());
  levels = fmt::format(R"({{"levels":[{},{})", level.substr(0, level.size() - 2), level);  // Twice.
  StartAgain();
  const auto current = [&] { return game->State()["journey"]["level"].As<int>(); };
  ASSERT_EQ(current(), 0);

  ++AppleState::Get().ApplesToCollect;  // One whose flight has not ended.
  EXPECT_EQ(Outcome(30), "won");
  game->Wait(10);
  EXPECT_EQ(current(), 0);
  --AppleState::Get().ApplesToCollect;
  game->Wait(1);
  EXPECT_EQ(current(), 1);
}

TEST_F(AppleFlow, ALevelThatCannotHaveItsApplesIsLost) {
  // Below an empty row, holes that no shape of more than one block fits, and that no single block fills a line with.
  Board rows{""};
  for (int row = 1; row < kBoardSize - 1; ++row) {
    std::string line;
    for (int col = 0; col < kBoardSize; ++col) line += (row + col) % 2 == 0 ? '.' : 'b';
    rows.push_back(line);
  }
  rows[6][1] = 'x';
  rows.push_back("bbbbbbb.");
  StartLevel(R"([{"enabled":true,"targetType":"apple_red","targetValue":2}])", rows);
  EXPECT_EQ(Outcome(200), "lost");
  EXPECT_GT(Left(), 0);
}

TEST_F(AppleFlow, ACrateLosesItsLidThenThrowsItsApplesOntoTheBoardWhereTheyFallToTheGoal) {
  StartLevel(R"([{"enabled":true,"targetType":"apple_red","targetValue":2}])",
             {"", "", "", "", "CC", "CC", "", ".bbbbbbb"});
  const auto crate = [] { return Scenes::Get().Active()->Root().Find<AppleCrateViewCtrl>(); };
  ASSERT_TRUE(crate());
  Audio::Get().TakePlayed();
  std::vector<std::string> played;
  std::string outcome = "going";
  for (int move = 0; move < 120 && outcome == "going"; ++move) {
    outcome = Outcome(1);
    for (std::string& cue : Audio::Get().TakePlayed()) played.push_back(std::move(cue));
  }
  ASSERT_EQ(outcome, "won") << game->State().Dump();
  game->Wait(3);
  for (std::string& cue : Audio::Get().TakePlayed()) played.push_back(std::move(cue));
  EXPECT_FALSE(crate());  // Broken, once its last apple had gone.
  for (const int cell : {32, 33, 40, 41}) EXPECT_EQ(game->State()["board"][cell].As<int>(), 0) << cell;
  EXPECT_THAT(played, Contains("pop-1"));                        // The lid bursting.
  EXPECT_THAT(played, Contains(testing::StartsWith("crack-")));  // The crate breaking.
}

// The crate holds fewer apples than the goal wants, and no other apple comes: the level ends lost, with the crate's
// apples counted and the rest shown as missing.
TEST_F(AppleFlow, ACrateLevelWithTooFewApplesIsLostWithTheRestStillWanted) {
  StartLevel(R"([{"enabled":true,"targetType":"apple_red","targetValue":5}])",
             {"", "", "", "", "CC", "CC", "", ".bbbbbbb"});
  EXPECT_EQ(Outcome(1000), "lost") << game->State().Dump();
  game->Wait(3);
  EXPECT_EQ(Left(), 3);
  ASSERT_TRUE(Await([&] {
    if (game->CanTap("NoThanks")) game->Tap("NoThanks");
    return game->CanTap("Retry");
  }));
  EXPECT_TRUE(game->Shows("3"));  // The apples still missing, in the list of goals left.
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

TEST_F(AppleFlow, AGameKilledWhileApplesFallResumesWithTheirViewsOnTheSavedCells) {
  StartLevel(R"([{"enabled":true,"targetType":"apple_red","targetValue":3}])", {"rr", "bb", "", "", "", "", "", ""});
  ASSERT_EQ(Outcome(1), "going");  // A game without points is not kept.
  // The blocks under the apples go, as a power-up would take them.
  GridCtrl& grid = *Scenes::Get().Find<GridCtrl>();
  for (const int col : {0, 1}) {
    grid.SetCellValueOnly(1, col, 0);
    grid.SetCellValueForMechanicType(MechanicBlockTypes::Normal, 1, col, 0);
  }
  AppleEvents::Get().TryUpdateApples.Raise();
  game->Wait(1);
  const std::vector<int> falling = game->State()["board"].As<std::vector<int>>();
  ASSERT_NE(falling[0], 220);
  ASSERT_NE(falling[56], 220);
  Kill();
  StartAgain();
  EXPECT_EQ(game->State()["scene"].As<std::string>(), "3-Game");
  EXPECT_TRUE(ViewsMatchTheLayer());
  // They fall on once a new bank is dealt.
  EXPECT_EQ(Outcome(3), "going");
  game->Wait(3);
  EXPECT_EQ(Left(), 1);
  EXPECT_TRUE(ViewsMatchTheLayer());
}

// A crate's last apple leaves it as it shakes; a game saved before it breaks comes back with that apple on the board
// only, not in the crate too.
TEST_F(AppleFlow, AGameSavedWhileAnEmptiedCrateShakesComesBackWithItsApplesOnceOnTheBoard) {
  StartLevel(R"([{"enabled":true,"targetType":"apple_red","targetValue":5}])",
             {"", "", "", "", "CC", "CC", "", ".bbbbbbb"}, "oa1");
  const auto apples = [] {
    const GridCtrl& grid = *Scenes::Get().Find<GridCtrl>();
    auto count = std::ranges::count(*grid.GetGridDataLayerForMechanic(MechanicBlockTypes::Apple), 220);
    for (const auto& crate : Scenes::Get().Find<AppleCrateSpawnCtrl>()->Crates())
      if (crate && crate->GetNode().IsActive()) count += crate->AppleCount();
    return count;
  };
  const auto clearRowThroughTheCrate = [] {
    GridCtrl& grid = *Scenes::Get().Find<GridCtrl>();
    for (int col = 2; col < kBoardSize; ++col) {
      grid.SetCellValueOnly(4, col, 1);
      grid.SetCellValueForMechanicType(MechanicBlockTypes::Normal, 4, col, 1);
    }
    grid.EvalCellValues();
  };
  clearRowThroughTheCrate();  // The lid.
  game->Wait(1);
  clearRowThroughTheCrate();  // The apple, as the crate shakes.
  game->RunFrames(3);
  const auto* crate = Scenes::Get().Active()->Root().Find<AppleCrateViewCtrl>();
  ASSERT_TRUE(crate && crate->IsShaking());
  ASSERT_EQ(apples(), 1);
  GameEvents::Get().TriggerForceSaveGame.Raise();
  Kill();
  StartAgain();
  EXPECT_EQ(apples(), 1);
  EXPECT_FALSE(Scenes::Get().Active()->Root().Find<AppleCrateViewCtrl>());
  EXPECT_EQ(Left(), 5);
}

// An apple that a crate threw lands high above an open column and falls only after the board's evaluation that its
// landing starts: the bot chooses its move once it has fallen, on the board that the drop meets.
TEST_F(AppleFlow, TheBotChoosesItsMoveOnceTheApplesThatACrateThrewHaveFallen) {
  StartLevel(R"([{"enabled":true,"targetType":"apple_red","targetValue":5}])",
             {"", "", "", "", "CC", "CC", "", ".bbbbbbb"});
  GridCtrl& grid = *Scenes::Get().Find<GridCtrl>();
  grid.SetCellValueOnly(0, 4, 220);
  grid.SetCellValueForMechanicType(MechanicBlockTypes::Apple, 0, 4, 220);
  AppleCrateEvents::Get().SpawnNewAppleOnCell.Raise(*grid.GridCells[0][4]);
  ASSERT_TRUE(NextMove(*game));
  const std::string chosenOn = game->State()["layers"].Dump();
  game->Wait(3);
  EXPECT_EQ(game->State()["layers"].Dump(), chosenOn);
  EXPECT_EQ(game->State()["layers"]["Apple"][6 * kBoardSize + 4].As<int>(), 220);
}

// Just after a move, an apple that a crate throws fills the one open cell of the bottom row, which the board's
// evaluation that its landing starts clears a moment later: the squares left in the bank, which fit nowhere on the
// board that the move left, fit on the one that the apple leaves, and the level goes on. `land` brings the apple,
// written on its cell as a crate writes it, down onto it.
struct AppleFlowAfterAThrow : AppleFlow {
  void PlayTheMoveBeforeTheThrow(std::string_view settings, const std::function<void(GridTileUiCtrl&)>& land) {
    StartLevel(R"([{"enabled":true,"targetType":"apple_red","targetValue":5}])",
               {"CC.b.b.b", "CC.b.b.b", "b.b.b.b.", ".b.b.b.b", "b.b.b.b.", "...bbbbb", "...bbbbb", "bbbbbbb."}, "oa2",
               settings);
    const auto shape = [](int side) {
      auto made = std::make_shared<ShapeDTO>();
      made->rows = made->cols = side;
      made->isSavedShape = true;
      made->shapeData.emplace(side * side, 1);
      made->shapeColor = static_cast<ShapeColor>(1);
      return made;
    };
    ShapeBankCtrl& bank = *Scenes::Get().Find<ShapeBankCtrl>();
    bank.SetStartingShapeBank({{shape(1), shape(3), shape(3)}});
    bank.Generate(true);
    game->Wait(1);
    GridCtrl& grid = *Scenes::Get().Find<GridCtrl>();
    bool thrown = false;
    GameEvents::Get().PostGridEval.Subscribe(grid, [&](IData* placed) {
      if (!placed || std::exchange(thrown, true)) return;
      grid.SetCellValueOnly(7, 7, 220);
      grid.SetCellValueForMechanicType(MechanicBlockTypes::Apple, 7, 7, 220);
      land(*grid.GridCells[7][7]);
    });
    Run("drag 0 2 1");
    game->Wait(3);
    ASSERT_TRUE(thrown);
    EXPECT_EQ(game->State()["appStates"]["default"].As<std::string>(), "game");
    Run("drag 1 5 0");
  }
  static void Landed(GridTileUiCtrl& tile) { AppleCrateEvents::Get().SpawnNewAppleOnCell.Raise(tile); }
};

// The apple is on its cell at once, and the evaluation waits a while before it clears the row.
TEST_F(AppleFlowAfterAThrow, ALevelIsLostOnlyOnTheBoardThatTheApplesThrownByACrateLeave) {
  PlayTheMoveBeforeTheThrow(R"(,"appleCrateSpawningConfig":{"delayBeforeBoardEvaluation":0.5})", Landed);
}

// The apple flies out of the crate, and bounces on its cell before it has landed.
TEST_F(AppleFlowAfterAThrow, ALevelIsLostOnlyOnceTheAppleThatACrateThrowsHasLanded) {
  PlayTheMoveBeforeTheThrow("", [](GridTileUiCtrl& tile) {
    auto* crate = Scenes::Get().Active()->Root().Find<AppleCrateViewCtrl>();
    ASSERT_TRUE(crate && crate->FlyApple(tile, 0, 2, [cell = Handle(tile)] { Landed(*cell); }));
  });
}

TEST_F(AppleFlow, RandomPlayAmongFallingApplesAndACrateLeavesNoFaultAndTheLobbyWithinReach) {
  StartLevel(R"([{"enabled":true,"targetType":"apple_red","targetValue":9}])",
             {"r.r", "", "", "CC..r", "CC", "", "...bb", "bbb...bb"}, "oa4");
  const Json answer = game->Execute("monkey 200");
  ASSERT_TRUE(answer["ok"].As<bool>()) << answer.Dump();
  EXPECT_TRUE(game->Execute("reach lobby")["ok"].As<bool>());
}

}  // namespace
}  // namespace Testing
