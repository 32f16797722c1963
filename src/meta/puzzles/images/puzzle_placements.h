// Where the open puzzle's pieces lie, saved as one file per puzzle in "puzzle-placement-progress". The record's entries
// are the very records that the board's pieces hold, so a piece that moves changes the record in memory at once; the
// file changes only on Save.
#pragma once

#include "prelude.h"
#include "shared/data/puzzles.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

// The store of the placement files, named by puzzle id, which the configuration has checked to be a plain name.
class PuzzlePlacementService : public StaticState<PuzzlePlacementService> {
 public:
  // Written on the file worker, in call order with every other file operation, so that a drop's frame waits for no
  // disk; a failure is logged.
  static void SaveData(const std::string& puzzleId, std::string_view jsonData);
  // Empty when there is none.
  static std::string LoadData(const std::string& puzzleId);
  // Keeps a file that cannot be read as `*.corrupt`, out of the next save's way.
  static void SetAsideData(const std::string& puzzleId);

 private:
  Palefern::PersistentJsonService file_{"puzzle-placement-progress", ""};
};

// A piece of the board as the saved placements and the progress image see it. The screen's pieces describe
// themselves so; the rules never touch a view.
struct PuzzlePieceOnBoard {
  std::shared_ptr<PuzzlePieceProgressDTO> PieceProgressDTO;  // Shared with the piece; may be null.
  Vec2 anchoredPosition{};
  std::vector<int> overlappingGridCellIdxes;  // Empty when it lies on no cell.
  Rect worldRect{};
};

// Where a saved piece goes back: into the board's placement and then, for OnBoardAndCorrectSpot, to its target
// position, for OnBoard to `position`; None takes the board's placement only.
struct SavedPiecePlacement {
  std::size_t piece = 0;  // Its index in the list given.
  PuzzlePiecePlacementStates state = PuzzlePiecePlacementStates::None;
  Vec2 position{};
};

class PuzzlePiecesPersistentDataState : public StaticState<PuzzlePiecesPersistentDataState> {
 public:
  static void ClearCurrent() { Get().current_.reset(); }
  // Null while none was loaded or saved for the open puzzle.
  static PuzzlePlacementProgressDTO* GetCurrentPuzzlePlacementProgressDto();
  // Takes each piece's own record into the puzzle's record, with its position and cells, and hands the file to the
  // file worker at once.
  static void Save(const std::string& puzzleId, std::span<const PuzzlePieceOnBoard> pieces);
  // A file that does not parse is set aside, and the pieces start from the bank.
  static void Load(const std::string& puzzleId);
  // Matches saved entries to pieces by id, ignoring case; the first piece of that id wins.
  static std::vector<SavedPiecePlacement> ProcessCurrentSavedPositions(std::span<const PuzzlePieceOnBoard> pieces);

 private:
  std::optional<PuzzlePlacementProgressDTO> current_;
};

}  // namespace Kestrel
