// What the puzzles hold for the player: which exist, which are available (the saved unlock value has reached their
// "UnlockValue"), which pieces are still locked, which grand prize is next, and which notification dots are due. The
// puzzles and pieces handed out share the configuration they came from, so they outlive its replacement; they are
// compared by id. Where the feature is disabled, lists are empty and lookups null.
#pragma once

#include "prelude.h"
#include "shared/data/puzzles.h"

namespace Kestrel {

using PuzzlePtr = std::shared_ptr<const IQPuzzleDataModel>;
using PuzzlePiecePtr = std::shared_ptr<const IQPuzzlePieceDataModel>;
using PuzzleList = std::vector<PuzzlePtr>;

struct PuzzleRarities {
  static constexpr const char *Common = "common", *Rare = "rare", *Legendary = "legendary", *GrandPrize = "grand_prize";
};
// The rarity queries of the catalogue, which no screen of this game asks yet.
// A rarity's number: common 0, rare 1, legendary 2, grand prize 3, and -1 for any other text.
struct GetPuzzleRarityAsIntQry {
  static int Execute(std::string_view rarity);
};
// The rarity after this one in the cycle common, rare, legendary, or before it when `decreasing`; the grand prize and
// any other text lie outside the cycle and give "".
struct GetNextPuzzleRarityQry {
  static std::string Execute(std::string_view rarity, bool decreasing);
};

struct GetPuzzleUnlockValueQry {
  static int Execute();
};
// Sorted by "collectionSortOrder" when asked, keeping the configuration's order among equals.
struct GetAllPuzzlesQry {
  static PuzzleList Execute(bool sorted);
};
struct GetAllGrandPrizePuzzlesQry {
  static PuzzleList Execute(bool sorted);
};
struct GetAvailablePuzzlesQry {
  static PuzzleList Execute(bool sorted);
};
struct GetAllLockedPuzzlesQry {
  static PuzzleList Execute(bool sorted);
};
// In configuration order.
struct GetAvailablePuzzlesForRarityQry {
  static PuzzleList Execute(std::string_view rarity);
};
// Among the puzzles, then the grand prizes.
struct GetPuzzleQry {
  static PuzzlePtr Execute(std::string_view puzzleId);
};
struct GetPuzzleProgressionQry {
  static PuzzleProgressionDataModel* Execute(std::string_view puzzleId);
};
// `unlockModifier` asks about the time after that many more chests; a negative one counts for nothing. No puzzle is
// locked.
struct IsPuzzleLockedQry {
  static bool Execute(const IQPuzzleDataModel* puzzle, int unlockModifier = 0);
  static bool Execute(std::string_view puzzleId, int unlockModifier = 0);
};
struct IsPuzzleGrandPrizeQry {
  static bool Execute(const IQPuzzleDataModel* puzzle);
  static bool Execute(std::string_view puzzleId);
};
// The first grand prize, in sorted order, that is not complete.
struct GetCurrentGrandPrizeQry {
  static PuzzlePtr Execute();
};
// The grand prizes up to and including the current one.
struct GetAvailableGrandPrizePuzzlesQry {
  static PuzzleList Execute();
};
// In configuration order.
struct GetLockedPiecesForPuzzleQry {
  static std::vector<PuzzlePiecePtr> Execute(const PuzzlePtr& puzzle);
};
// In the order they were unlocked.
struct GetUnlockedPiecesForPuzzleQry {
  static std::vector<PuzzlePiecePtr> Execute(std::string_view puzzleId);
};
// Puzzle by puzzle, over the available puzzles or all of them.
struct GetAllLockedPuzzlePiecesQry {
  static std::vector<std::string> Execute(bool availableOnly);
};
// Among the puzzles' pieces only, not the grand prizes'.
struct GetPieceFromIdQry {
  static PuzzlePiecePtr Execute(std::string_view pieceId);
  // Null where an id is not found.
  static std::vector<PuzzlePiecePtr> Execute(const std::vector<std::string>& pieceIds);
};
// Among the grand prizes, then the puzzles.
struct GetPuzzleFromPieceQry {
  static PuzzlePtr Execute(std::string_view pieceId);
};

struct GetPuzzleNotificationActiveQry {
  static bool Execute(const IQPuzzleDataModel* puzzle);
};
// Some puzzle has all its pieces, has not been opened since, and is not complete.
struct GetReturnToLobbyBreadcrumbActive {
  static bool Execute();
};
// The lobby shows its puzzle button only then.
struct GetPuzzleFeatureRevealedQry {
  static bool Execute();
};

}  // namespace Kestrel
