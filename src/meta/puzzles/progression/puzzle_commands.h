// The changes to puzzle progress from outside the chest flow. Each writes through IQPuzzleProgressionState and raises
// the feature's events.
#pragma once

#include "meta/puzzles/puzzle_random.h"
#include "prelude.h"

namespace Kestrel {

struct IQPuzzleOpenedCmd {
  static void Execute(const std::string& puzzleId);
};
// Raises PuzzleCompleted and pays the open puzzle's grand-prize pieces before the analytics event counts them.
struct SetPuzzleCompletedCmd {
  static void Execute(const std::string& puzzleId);
};
// Counts a pending indicator and raises PieceUnlocked also for a piece that was unlocked already: listeners recount.
struct UnlockPuzzlePieceCmd {
  // Finds the owning puzzle, grand prizes first.
  static void Execute(const std::string& pieceId);
  static void Execute(const std::string& puzzleId, const std::string& pieceId);
};
struct AddPendingPieceIndicatorCmd {
  static void Execute(const std::string& pieceId);
};
// Random locked pieces of the grand prizes in their sorted order, spilling into the next; any beyond the last are lost.
struct UnlockGrandPrizePiecesCmd {
  static void Execute(int amount, Random& random = PuzzleRandom::Stream());
};
struct UnlockAllPuzzlesCmd {
  static void Execute();
};
struct SetPuzzleFeatureRevealedCmd {
  static void Execute();
};
struct SetPuzzleInitialAssetsDownloadedCmd {
  static void Execute();
};

}  // namespace Kestrel
