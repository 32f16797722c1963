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

  BoardMask filled = 0;
  std::array<BoardMask, 3> bank{};  // 0 for an empty slot.
};

// Makes the move that leaves the tidiest board, among those after which the rest of the bank can still be played.
std::optional<BotMove> CompetentMove(const BotPosition& position);
std::optional<BotMove> RandomMove(const BotPosition& position, Engine::Random& random);

}  // namespace Testing
