/*
 * Checks the player's puzzle progress: how it is saved and loaded, and how pieces, chests and
 * changes of configuration alter it. Tests go through the static calls of
 * `IQPuzzleProgressionState`, which keeps one progress model and writes it to a JSON file when a
 * frame ends. `Configure` applies a small configuration, which also gives its puzzles their
 * progress entries. Tests that supply a file of their own must write it before the first call that
 * reads the state, since that call loads it.
 */
#include "meta/puzzles/progression/puzzle_progression.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/puzzle_events.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using State = IQPuzzleProgressionState;

// Makes a picture one row high and as wide as it has pieces, so three pieces give a grid of 1 x 3.
// The pieces get an id but no cells, which is enough here because progress is counted by piece id.
IQPuzzleDataModel Puzzle(std::string id, int unlockValue, std::vector<std::string> pieces, int sortOrder = 0) {
  IQPuzzleDataModel puzzle;
  puzzle.id = std::move(id);
  puzzle.rarity = "common";
  puzzle.UnlockValue = unlockValue;
  puzzle.collectionSortOrder = sortOrder;
  puzzle.gridSize = {1, static_cast<int>(pieces.size())};
  for (auto& piece : pieces) puzzle.pieces.push_back({{std::move(piece)}});
  return puzzle;
}

std::vector<std::string> Ids(const PuzzleList& puzzles) {
  std::vector<std::string> ids;
  for (const auto& puzzle : puzzles) ids.push_back(puzzle->id);
  return ids;
}

struct PuzzleProgressionTest : Testing::AppTest {
  // Has to match the place the state saves to, since tests delete, plant and read the file behind
  // its back.
  std::filesystem::path File() const {
    return DataDirectory::Persistent() / "iq-puzzle" / "iq-puzzle-progression.json";
  }

  // Two puzzles, the second a tier up, and two grand prizes listed against their sort order.
  std::shared_ptr<IQPuzzleConfigDataModel> Configure() {
    // The object is returned as well as applied, so a test can edit the configuration in force and
    // then announce the change.
    auto config = std::make_shared<IQPuzzleConfigDataModel>();
    config->enabled = true;
    config->puzzleConfigDataModel = std::make_shared<IQPuzzlePuzzleConfigDataModel>();
    config->puzzleConfigDataModel->puzzles = {Puzzle("fox", 0, {"f1", "f2", "f3", "f4", "f5", "f6", "f7"}),
                                              Puzzle("owl", 1, {"o1"})};
    config->puzzleConfigDataModel->grandPrizePuzzles = {Puzzle("tower", 0, {"t1"}, 2), Puzzle("castle", 0, {"c1"}, 1)};
    config->breadcrumbConfigDataModel = std::make_shared<IQPuzzleBreadcrumbConfigDataModel>();
    config->gachaConfigDataModel = std::make_shared<IQPuzzleGachaConfigDataModel>();
    config->gachaConfigDataModel->classicGachaConfig.emplace();
    // Three stages of two chests, with indices 0 to 2.
    config->gachaConfigDataModel->classicGachaConfig->probabilities.resize(3, {.maxChests = 2});
    SetIQPuzzleConfigCmd::Execute(config);
    return config;
  }
};

TEST_F(PuzzleProgressionTest, ChangesOfAFrameAreWrittenOnceAtItsEndAndReadBackWhole) {
  Configure();
  // Lets the changes made by `Configure` reach the disk first. With that file deleted, a file
  // found later can come only from a later write.
  RunFrames();
  ASSERT_TRUE(Files::Exists(File()));
  Files::Delete(File());
  // Ten steps of 5 make the 50 that is read back after the restart.
  for (int i = 0; i < 10; ++i) State::IncrementCumulativeScore(5);
  State::UnlockPuzzlePiece("fox", "f2");
  State::SetPendingGachaResults(std::make_shared<IQPuzzleGachaResultsDataModel>(IQPuzzleGachaResultsDataModel{
      .gachaRarity = "gold", .gachaSource = GameModes::Journey, .piecesAwarded = {"f1"}}));
  // All the changes so far belong to one unfinished frame, so nothing may be on the disk yet.
  EXPECT_FALSE(Files::Exists(File()));
  RunFrames();
  const std::string saved = Files::ReadText(File()).value_or("");
  Files::Delete(File());
  RunFrames();
  EXPECT_FALSE(Files::Exists(File()));  // Nothing changed, so nothing was written.

  // The file was deleted above and is put back after the restart, so the values below come from
  // loading it and not from memory.
  Restart();
  Files::Write(File(), saved);
  EXPECT_EQ(State::CumulativeScoreSinceLastClassicGachaReceived(), 50);
  EXPECT_EQ(State::GetPuzzleProgressionData("fox")->PiecesUnlocked, std::vector<std::string>{"f2"});
  ASSERT_TRUE(State::PendingGachaResults());
  EXPECT_EQ(State::PendingGachaResults()->gachaSource, GameModes::Journey);
  // Writing the loaded model again must give the same text, which covers the fields that are not
  // checked one by one.
  EXPECT_EQ(ToJsonText(*State::IQPuzzleProgressionDataModel()), saved);
}

TEST_F(PuzzleProgressionTest, AnUnreadableFileIsSetAsideAndANullSectionReadsAsItsDefault) {
  Files::CreateFolder(File().parent_path());
  // The text breaks off before the last value. The fox's piece in front of it is not rescued: the
  // state starts from its defaults and the file is set aside.
  Files::Write(File(), R"({"puzzleProgressions":[{"PuzzleID":"fox","PiecesUnlocked":["f1"]}],"puzzleUnlockValue":)");
  EXPECT_EQ(State::PuzzleUnlockValue(), 0);
  EXPECT_TRUE(State::HasLoaded());
  EXPECT_TRUE(Files::Exists(File().string() + ".corrupt"));

  Restart();
  // A null section does not spoil the file: the 3 beside it is still read.
  Files::Write(File(), R"({"puzzleProgressions":null,"gachaProgression":null,"ftueProgression":null,
                               "puzzleUnlockValue":3})");
  EXPECT_EQ(State::PuzzleUnlockValue(), 3);
  EXPECT_FALSE(State::HasPendingGachaResults());
  EXPECT_EQ(State::TotalGachaReceived(), 0);
  EXPECT_FALSE(State::FeatureRevealed());
  Configure();  // Entries can be added to a list that was saved as null.
  EXPECT_TRUE(State::GetPuzzleProgressionData("owl"));
}

TEST_F(PuzzleProgressionTest, ConfigurationEntriesUnlocksAndOpeningFollowThePieces) {
  Configure();
  // The later checks read the owl through this one pointer, so they count on unlocking and opening
  // to change the entry in place.
  const auto* owl = State::GetPuzzleProgressionData("owl");
  ASSERT_TRUE(owl && State::GetPuzzleProgressionData("castle"));
  // The fox's unlock value of 0 is met by a new player's 0, while the owl needs 1.
  EXPECT_TRUE(State::GetPuzzleProgressionData("fox")->SeenBefore);  // There from the start.
  EXPECT_FALSE(owl->SeenBefore);

  int events = 0;
  IQPuzzleEvents::Get().PieceUnlocked.Subscribe(WholeRun(), [&](const std::string&) { ++events; });
  State::UnlockPuzzlePiece("owl", "o1");
  // Neither a piece already held nor a puzzle that does not exist raises the event, so the count
  // stays at one.
  State::UnlockPuzzlePiece("owl", "o1");
  State::UnlockPuzzlePiece("nobody", "o1");
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(owl->NewPieces);

  State::UnlockPuzzlePiece("fox", "f1");
  // One of the fox's seven pieces is held, so opening it does not count as seeing it complete. The
  // owl has a single piece and is complete.
  State::SetIQPuzzleOpened("fox");
  EXPECT_FALSE(State::GetPuzzleProgressionData("fox")->SeenSinceAllPiecesReceived);
  State::SetIQPuzzleOpened("owl");
  EXPECT_TRUE(owl->SeenSinceAllPiecesReceived);
  EXPECT_FALSE(owl->NewPieces);
}

TEST_F(PuzzleProgressionTest, AModifiedConfigurationKeepsTheCountOfUnlockedPiecesAndAStageInRange) {
  auto config = Configure();
  for (const char* piece : {"f1", "f2", "f3"}) State::UnlockPuzzlePiece("fox", piece);
  // The last of the three stages. Once the list is cut to two, this index would point past its end
  // and has to come down to 1.
  State::IQPuzzleProgressionDataModel()->gachaProgression.classicProbabilityIndex = 2;

  // `f1` survives, while `f2` and `f3` are gone from the puzzle. Two of the new pieces have to
  // take their place so that the player still holds three.
  config->puzzleConfigDataModel->puzzles[0] = Puzzle("fox", 0, {"f1", "g2", "g3", "g4", "g5", "g6", "g7"});
  config->gachaConfigDataModel->classicGachaConfig->probabilities.resize(2);
  TriggerIQPuzzleConfigModifiedCmd::Execute();

  const auto unlocked = State::GetPuzzleProgressionData("fox")->PiecesUnlocked;
  ASSERT_EQ(unlocked.size(), 3u);
  EXPECT_EQ(unlocked[0], "f1");
  // Which new pieces are given is left open. They must differ, or the player would really hold
  // fewer than the count says.
  EXPECT_NE(unlocked[1], unlocked[2]);
  for (const auto& piece : unlocked) EXPECT_TRUE(piece == "f1" || piece[0] == 'g') << piece;
  EXPECT_EQ(State::IQPuzzleProgressionDataModel()->gachaProgression.classicProbabilityIndex, 1);
  EXPECT_TRUE(Files::Exists(File()));  // Saved at once.
}

TEST_F(PuzzleProgressionTest, EachChestRaisesTheTierAndAdvancesTheClassicStageWhateverItsSource) {
  Configure();
  EXPECT_TRUE(IsPuzzleLockedQry::Execute("owl"));
  // The second argument stands in for the player's own unlock value: 1 opens the owl, and -5 does
  // not. An unknown puzzle counts as locked.
  EXPECT_FALSE(IsPuzzleLockedQry::Execute("owl", 1));
  EXPECT_TRUE(IsPuzzleLockedQry::Execute("owl", -5));
  EXPECT_TRUE(IsPuzzleLockedQry::Execute("nobody"));
  EXPECT_EQ(Ids(GetAvailablePuzzlesQry::Execute(false)), std::vector<std::string>{"fox"});

  State::IncrementCumulativeScore(40);
  State::RewardGacha({.gachaSource = GameModes::Classic});
  // A stage lasts two chests, and the Journey chest is the second, so the classic stage moves from
  // 0 to 1 and its own count starts again at 0.
  State::RewardGacha({.gachaSource = GameModes::Journey, .journeyLevelRewardedAt = 7});
  const auto& chests = State::IQPuzzleProgressionDataModel()->gachaProgression;
  EXPECT_EQ(chests.cumulativeScoreSinceLastClassicGachaReceived, 0);
  EXPECT_EQ(std::tuple(chests.totalClassicGachaReceived, chests.totalJourneyGachaReceived), std::tuple(1u, 1u));
  EXPECT_EQ(State::PreviousGachaRewardedJourneyLevel(), 7);
  EXPECT_EQ(std::tuple(chests.classicProbabilityIndex, chests.classicCurrentProbabilityGachaReceived),
            std::tuple(1, 0u));
  // One step for each chest, from 0 to 2, which passes the owl's 1.
  EXPECT_EQ(State::PuzzleUnlockValue(), 2);
  EXPECT_FALSE(IsPuzzleLockedQry::Execute("owl"));
  EXPECT_THROW(State::RewardGacha({.gachaSource = static_cast<GameModes>(3)}), std::out_of_range);
}

}  // namespace
}  // namespace Kestrel
