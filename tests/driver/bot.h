// The players behind the driver's `play`, the benchmarks and the tuning of the difficulty. They see only what a person
// sees: the filled cells and the bank.
#pragma once

#include "shared/data/board_mask.h"

namespace Testing {

using Kestrel::BoardMask;

struct BotMove {
  int slot = 0, row = 0, col = 0;
};

struct BotPosition {
  BotPosition After(BotMove move) const;
  std::vector<BotMove> LegalMoves() const;
  // The full lines that a move would clear: none through a held cell.
  BoardMask Clearing(BoardMask filledAfterPlacing) const;

  BoardMask filled = 0;
  std::array<BoardMask, 3> bank{};  // 0 for an empty slot.
  BoardMask held = 0;               // Filled cells that keep their lines from clearing, as a curtain does.
};

// What a level's goals still want, as the worth of clearing each cell. A shape's own blocks may carry something wanted
// (a gem), so each slot has a worth too, at its cells as they lie from its top-left corner.
struct GoalWorth {
  std::array<int, Kestrel::kBoardCells> board{};
  std::array<std::array<int, Kestrel::kBoardCells>, 3> bank{};
  BoardMask keepOpen = 0;  // Where a block that stays would stop something wanted, as an apple's fall.
};

// Makes the move that leaves the tidiest board, among those after which the rest of the bank can still be played.
std::optional<BotMove> CompetentMove(const BotPosition& position);
// The move that clears the most of what the goals still want, and brings the lines that hold it closest to clearing;
// where no move does either, the competent one.
std::optional<BotMove> GoalSeekingMove(const BotPosition& position, const GoalWorth& worth);
std::optional<BotMove> RandomMove(const BotPosition& position, Engine::Random& random);

}  // namespace Testing
