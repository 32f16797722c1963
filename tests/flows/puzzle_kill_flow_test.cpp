// Picture puzzles killed as a process is, on the shipped puzzles: the process stops in place of each file write, in
// turn, of a journey win and of a classic loss that each earn the guided first chest, of that chest's opening and of a
// piece's drop. After each restart the files parse, the chest is pending whole or given whole (all its pieces unlocked
// or none), and the piece lies where it was dropped or where it lay before.
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "gameplay/core/game_events.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_piece_generator_queue.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "tests/support/journey_flow.h"

namespace Testing {
namespace {

using namespace Kestrel;

// What the next start finds on disk of the chest: the pieces still pending, and those of them that are unlocked.
struct ChestOnDisk {
  std::vector<std::string> pending, unlocked;
};

struct PuzzleKillFlow : JourneyFlow {
  PuzzleKillFlow() {
    puzzles = true;
    openChests = false;
  }
  void SetUp() override {
    Start();
    ASSERT_TRUE(AwaitButton("Classic"));
    ASSERT_TRUE(Await([] { return IQPuzzleProgressionState::InitialAssetsDownloaded(); }))
        << "every first bundle is in";
    guided_ = GetFtueConfigQry::Execute()->ftueFirstGachaForcedResults->piecesAwarded;
    // Every start from here finds the pieces cut, as a player's would, rather than cutting them all again.
    for (int wait = 0; wait < 20 && !PiecesCut(); ++wait) game->Wait(5);
    ASSERT_TRUE(PiecesCut());
    Keep("fresh");
  }
  static bool PiecesCut() {
    const auto* queue = PuzzlePieceImageGeneratorQueueCtrl::Instance();
    return queue && !queue->GeneratingPuzzlePieces() && queue->QueuedBundles().empty();
  }
  // From a fresh start, a journey win that earns the guided chest, up to its pop-up.
  void EarnTheGuidedChest() {
    StartFrom("fresh");
    Run("reach journey");
    GameEvents::Get().ForceGameSuccess.Raise();
    ASSERT_TRUE(AwaitButton("OpenChest"));
  }
  // Read as the next start reads it; a file that does not parse fails the test.
  Json SavedFile(std::string_view relative) const {
    const auto text = Files::ReadText(File(relative));
    if (!text) return {};
    try {
      return Json::Parse(*text);
    } catch (const std::exception& error) {
      ADD_FAILURE() << relative << " does not parse: " << error.what();
      return {};
    }
  }
  // The journey's level index as the next start reads it.
  int SavedLevel() const { return SavedFile("player-saga/player-saga-progress.json")["journeyLevelIdx"].As<int>(); }
  ChestOnDisk Chest() const {
    const Json record = SavedFile("iq-puzzle/iq-puzzle-progression.json");
    ChestOnDisk chest;
    if (const Json& pending = record["gachaProgression"]["pendingGachaResults"]; pending.IsObject())
      chest.pending = pending["piecesAwarded"].As<std::vector<std::string>>();
    if (record.IsObject())
      for (const Json& puzzle : record["puzzleProgressions"].Items())
        for (const Json& piece : puzzle["PiecesUnlocked"].Items())
          if (std::ranges::find(guided_, piece.ToString()) != guided_.end()) chest.unlocked.push_back(piece.ToString());
    std::ranges::sort(chest.pending);
    std::ranges::sort(chest.unlocked);
    return chest;
  }
  // The guided chest pending whole and none of it given, or none pending.
  void ExpectPendingWholeOrNone(const ChestOnDisk& chest) const {
    EXPECT_TRUE(chest.pending.empty() || chest.pending == Sorted(guided_)) << Join(chest.pending, ",");
    EXPECT_TRUE(chest.unlocked.empty()) << "given before it was opened: " << Join(chest.unlocked, ",");
  }
  static std::vector<std::string> Sorted(std::vector<std::string> ids) {
    std::ranges::sort(ids);
    return ids;
  }
  // The open puzzle's pieces by id: their state and cells.
  std::map<std::string, std::string> Pieces() const {
    std::map<std::string, std::string> pieces;
    const Json state = game->State();
    for (const Json& piece : state["puzzle"]["pieces"].Items())
      pieces[piece["id"].ToString()] = piece["state"].ToString() + " " + piece["cells"].Dump();
    return pieces;
  }

  // Drops the piece on the first cell, row by row, where it stays on the picture and lies otherwise than before.
  std::optional<std::pair<int, int>> PlaceSomewhere(std::string_view id) {
    const Json puzzle = game->State()["puzzle"];
    for (int row = 0; row < puzzle["rows"].As<int>(); ++row)
      for (int col = 0; col < puzzle["cols"].As<int>(); ++col) {
        const auto before = Pieces();
        if (Run(fmt::format("place {} {} {}", id, row, col))["state"].ToString() != "InBank" && Pieces() != before)
          return std::pair(row, col);
      }
    return std::nullopt;
  }

  std::vector<std::string> guided_;
};

TEST_F(PuzzleKillFlow, AJourneyWinThatEarnsAChestKeepsItWholeOrLeavesTheLevelToWinAgain) {
  bool earned = false;
  for (int write = 1;; ++write) {
    SCOPED_TRACE(fmt::format("the win killed at its write {}", write));
    StartFrom("fresh");
    Run("reach journey");
    const int level = SavedLevel();
    if (!KilledAtWrite(write, [&] {
          GameEvents::Get().ForceGameSuccess.Raise();
          game->Wait(2);
        }))
      break;
    const ChestOnDisk chest = Chest();
    ExpectPendingWholeOrNone(chest);
    EXPECT_TRUE(SavedLevel() == level || !chest.pending.empty()) << "the level was won, its chest lost";
    earned |= !chest.pending.empty();
    ASSERT_LT(write, 300) << "the win never ended";
  }
  EXPECT_TRUE(earned) << "no kill fell after the chest's save";
}

TEST_F(PuzzleKillFlow, AClassicLossThatEarnsAChestKeepsItWholeOrKeepsTheGameToLoseAgain) {
  StartFrom("fresh");
  SaveALostClassicGame(500);
  Keep("classic");
  bool earned = false;
  for (int write = 1;; ++write) {
    SCOPED_TRACE(fmt::format("the loss killed at its write {}", write));
    StartFrom("classic");
    Run("reach classic");
    if (!KilledAtWrite(write, [&] {
          Run("drag 0 0 0");
          game->Wait(6);  // The loss's pause, then its end.
        }))
      break;
    const ChestOnDisk chest = Chest();
    ExpectPendingWholeOrNone(chest);
    const Json saved = SavedFile("game-session-data/classic-game-session-data.json");
    const bool kept = saved.IsObject() && saved["scoreState"]["score"].As<int>() == 500;
    EXPECT_TRUE(kept || !chest.pending.empty()) << "the lost game is gone and its chest with it";
    earned |= !chest.pending.empty();
    ASSERT_LT(write, 300) << "the loss never ended";
  }
  EXPECT_TRUE(earned) << "no kill fell after the chest's save";
}

TEST_F(PuzzleKillFlow, AChestsOpeningGivesAllItsPiecesOrNone) {
  ASSERT_NO_FATAL_FAILURE(EarnTheGuidedChest());
  Keep("pending");
  ASSERT_EQ(Chest().pending, Sorted(guided_));
  bool opened = false;
  for (int write = 1;; ++write) {
    SCOPED_TRACE(fmt::format("the opening killed at its write {}", write));
    StartFrom("pending");
    ASSERT_TRUE(AwaitButton("OpenChest"));
    if (!KilledAtWrite(write, [&] {
          Run("tap OpenChest");
          game->Wait(2);
        }))
      break;
    const ChestOnDisk chest = Chest();
    if (chest.pending.empty()) {
      EXPECT_EQ(chest.unlocked, Sorted(guided_)) << "opened, but not given whole";
      opened = true;
    } else {
      ExpectPendingWholeOrNone(chest);
    }
    ASSERT_LT(write, 300) << "the opening never ended";
  }
  EXPECT_TRUE(opened) << "no kill fell after the opening's save";
}

TEST_F(PuzzleKillFlow, ADroppedPieceLiesWhereItWasDroppedOrWhereItLayBefore) {
  ASSERT_NO_FATAL_FAILURE(EarnTheGuidedChest());
  Run("tap OpenChest");
  // A player past the guided steps, whose hand would hold the drops up.
  auto& guided = IQPuzzleProgressionState::IQPuzzleProgressionDataModel()->ftueProgression;
  guided.collectionOpenedFirstTime = guided.puzzleOpenedFirstTime = guided.piecePlacedFirstTime =
      guided.collectionExitedFirstTime = true;
  IQPuzzleProgressionState::MarkSaveDirty();
  Run("reach puzzles");
  const std::string puzzle = game->State()["puzzle"]["id"].ToString();
  const std::string first = guided_[0], second = guided_[1];
  ASSERT_TRUE(PlaceSomewhere(first));
  Keep("one-placed");

  // Two drops: the second piece from the bank, then the first moved on the picture. Their cells are found in a run of
  // their own, and each is then made whole, once, from the same start.
  StartFrom("one-placed");
  Run("reach puzzles");
  const auto onto = std::array{PlaceSomewhere(second), PlaceSomewhere(first)};
  ASSERT_TRUE(onto[0] && onto[1]);
  const std::array pieces{second, first};
  const auto drop = [&](int n) {
    Run(fmt::format("place {} {} {}", pieces[n], onto[n]->first, onto[n]->second));
    game->Wait(1);
  };
  // The placements as the next start reads them.
  const std::string placements = fmt::format("puzzle-placement-progress/{}.json", puzzle);
  const auto saved = [&] { return SavedFile(placements)["pieces"].Dump(); };
  std::vector<std::string> lies;
  StartFrom("one-placed");
  Run("reach puzzles");
  lies.push_back(saved());
  for (int n = 0; n < 2; ++n) {
    drop(n);
    lies.push_back(saved());
    ASSERT_NE(lies[n], lies[n + 1]) << "drop " << n << " moved nothing";
  }

  for (int n = 0; n < 2; ++n)
    for (int write = 1;; ++write) {
      SCOPED_TRACE(fmt::format("drop {} killed at its write {}", n, write));
      StartFrom("one-placed");
      Run("reach puzzles");
      if (n == 1) drop(0);
      if (!KilledAtWrite(write, [&] { drop(n); })) break;
      const std::string now = saved();
      EXPECT_TRUE(now == lies[n] || now == lies[n + 1]) << "neither where it lay nor where it was dropped: " << now;
      ASSERT_LT(write, 300) << "the drop never ended";
    }
}

}  // namespace
}  // namespace Testing
