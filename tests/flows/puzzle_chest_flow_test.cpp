// Puzzle chests through the whole game, on a small configuration of one six-piece puzzle: a new player's lost classic
// game earns the guided first chest, a won journey level earns one, the chest-open pop-up gives its pieces, and a kill
// right after the chest was drawn loses nothing.
#include "app/shell/scene_loading.h"
#include "engine/io/files.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_commands.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "tests/support/journey_flow.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct PuzzleChestFlow : JourneyFlow {
  PuzzleChestFlow() { openChests = false; }

  // Serves the puzzles as a download would, with their art on the device.
  void ServePuzzles() {
    const auto text = Files::ReadText(QUENDRIX_FIXTURES "/puzzles/chests.json");
    ASSERT_TRUE(text);
    const auto config = ParseIQPuzzleConfig(*text, "the test's puzzles");
    ASSERT_TRUE(config);
    SetIQPuzzleConfigCmd::Execute(config);
    SetPuzzleInitialAssetsDownloadedCmd::Execute();
  }
  void StartWithPuzzles() {
    Start();
    ASSERT_TRUE(AwaitButton("Classic"));
    ServePuzzles();
  }
  // Loses a saved classic game of 500 points with its first move.
  void LoseClassicGame() {
    SaveALostClassicGame(500);
    Run("reach classic");
    Run("drag 0 0 0");
  }
  Json Puzzles() const { return game->State()["puzzles"]; }
  std::string SavedProgression() const {
    return Files::ReadText(File("iq-puzzle/iq-puzzle-progression.json")).value_or("");
  }
};

TEST_F(PuzzleChestFlow, ANewPlayersLostClassicGameEarnsTheGuidedChestWhichOpensInTheLobby) {
  StartWithPuzzles();
  LoseClassicGame();
  ASSERT_TRUE(Await([&] { return Puzzles()["pendingChest"].IsObject(); }));
  EXPECT_EQ(Puzzles()["pendingChest"]["pieces"].Dump(), R"(["fox-1","fox-2"])") << "the guided first chest";
  EXPECT_EQ(Puzzles()["pendingChest"]["source"].ToString(), "Classic");

  // The guidance takes the player to the lobby, where the pop-up offers the chest.
  ASSERT_TRUE(AwaitButton("OpenChest"));
  EXPECT_EQ(game->State()["scene"].ToString(), SceneNames::Lobby);
  EXPECT_EQ(game->State()["popups"]["cards"].Dump(), R"(["fox-1","fox-2"])");
  game->Tap("OpenChest");
  EXPECT_EQ(Puzzles()["pieces"].Dump(), R"(["fox-1","fox-2"])") << "given at the tap";
  EXPECT_EQ(Puzzles()["unlockValue"].As<int>(), 1);
  EXPECT_THAT(SavedProgression(), testing::HasSubstr(R"("PiecesUnlocked":["fox-1","fox-2"])"));
  ASSERT_TRUE(Await([&] { return game->State()["popups"].IsNull(); }));
  EXPECT_TRUE(Puzzles()["pendingChest"].IsNull());
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

TEST_F(PuzzleChestFlow, AKillJustAfterTheLossKeepsTheChestThatItEarned) {
  StartWithPuzzles();
  LoseClassicGame();
  ASSERT_TRUE(Await([&] { return Puzzles()["pendingChest"].IsObject(); })) << "drawn as the game is lost";
  Kill();
  EXPECT_THAT(SavedProgression(), testing::HasSubstr(R"("piecesAwarded":["fox-1","fox-2"])"));
  Start();
  ASSERT_TRUE(AwaitButton("OpenChest")) << "the lobby offers the kept chest";
  ServePuzzles();
  EXPECT_EQ(Puzzles()["pendingChest"]["pieces"].Dump(), R"(["fox-1","fox-2"])");
}

TEST_F(PuzzleChestFlow, AWonJourneyLevelOnTheScheduleEarnsAChest) {
  StartWithPuzzles();
  // Past the guided first chest.
  UnlockPuzzlePieceCmd::Execute("fox-1");
  IQPuzzleProgressionState::SetPuzzleUnlockValue(1);
  ASSERT_TRUE(Win(0));
  ASSERT_TRUE(Await([&] { return Puzzles()["pendingChest"].IsObject(); }));
  const Json chest = Puzzles()["pendingChest"];
  EXPECT_EQ(chest["source"].ToString(), "Journey");
  EXPECT_EQ(chest["rarity"].ToString(), "wooden");
  EXPECT_EQ(chest["pieces"].As<std::vector<std::string>>().size(), 2u);
  EXPECT_THAT(chest["pieces"].Dump(), testing::Not(testing::HasSubstr("fox-1"))) << "only locked pieces";
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

}  // namespace
}  // namespace Testing
