// The puzzle that is open on the puzzle screen, how it is opened, and what the screen counts and pays. A puzzle is
// open from LoadAndShowPuzzleCmd until ClearCurrentPuzzle; its show events follow once its art has loaded. The open
// puzzle is shared with the configuration it came from, so a replaced configuration leaves it whole; art that arrives
// for a puzzle that is no longer open is let go.
#pragma once

#include "meta/puzzles/images/puzzle_visual_data_assets.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "prelude.h"

namespace Kestrel {

class PuzzleGameState : public StaticState<PuzzleGameState> {
 public:
  static bool IsPuzzleOpen() { return Get().iqPuzzleDataModel_ != nullptr; }
  // Null closes. Forgets the placement record.
  static void SetConfig(PuzzlePtr puzzle);
  static PuzzlePtr GetConfig() { return Get().iqPuzzleDataModel_; }
  static void SetPuzzleVisualDataRuntimeAssets(std::shared_ptr<PuzzleVisualDataRuntimeAssets> assets) {
    Get().puzzleVisualDataRuntimeAssets_ = std::move(assets);
  }
  static std::shared_ptr<PuzzleVisualDataRuntimeAssets> GetPuzzleVisualDataRuntimeAssets() {
    return Get().puzzleVisualDataRuntimeAssets_;
  }

  static void CheckAndOpenPuzzle();
  static void TriggerShowPuzzleEvents();
  // When the screen closes: pieces left on wrong cells go back to the bank in memory, not on disk.
  static void ClearCurrentPuzzle();
  static void ResetPlacedIfNotCompleted();
  // False without a record; true for one that holds no piece.
  static bool IsAllPiecePlacementCorrect();
  static bool IsPuzzleCompleted();

  // One PuzzleGridCellStates value per cell of the picture, written by the board.
  std::vector<int> GridSaveData;

 private:
  friend struct LoadAndShowPuzzleCmd;

  PuzzlePtr iqPuzzleDataModel_;
  std::shared_ptr<PuzzleVisualDataRuntimeAssets> puzzleVisualDataRuntimeAssets_;
  std::string assetsInUse_;  // The bundle whose art this state holds a use of.
};

struct LoadAndShowPuzzleCmd {
  static void Execute(PuzzlePtr puzzle);
};

// The completion reward of the open puzzle: grand-prize pieces.
struct RewardGrandPuzzlePiecesCmd {
  static void Execute();
};

// The layout of the piece bank: the configuration's, or else the shipped default. Loaded once, on first use.
class PuzzleGameGridState : public StaticState<PuzzleGameGridState> {
 public:
  static const PuzzlePiecesBankConfig& GetPuzzlePiecesBankConfig();

 private:
  std::optional<PuzzlePiecesBankConfig> puzzlePiecesBankConfig_;
};

// The visit's counts, reported when the screen closes.
class PuzzleGameAnalyticsState : public StaticState<PuzzleGameAnalyticsState> {
 public:
  static void Clear();
  static void StartPuzzle() { Clear(); }
  static void IncrementCorrectPlacements() { ++Get().correctPlacements; }
  static void IncrementIncorrectPlacements() { ++Get().incorrectPlacements; }
  // The counts stay until the next Clear.
  static void FinishPuzzle(const PuzzlePtr& puzzle);

  int correctPlacements = 0, incorrectPlacements = 0;
  DateTime timeStarted;
};

}  // namespace Kestrel
