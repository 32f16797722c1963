// How apples and apple crates look on the board and in the bank.
#pragma once

#include "prelude.h"

namespace Kestrel {

// An apple on a board cell, which falls from cell to cell.
Node& BuildBoardApple(Node& parent);
// The apple on a bank block.
Node& BuildBankApple(Node& parent);
// A 2x2 crate with its heap of apples, lid and counter.
Node& BuildCrate(Node& parent);

}  // namespace Kestrel
