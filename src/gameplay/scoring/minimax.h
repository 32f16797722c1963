// An alpha-beta search over a game in which two players take turns to fill the empty cells of a grid, the maximising
// one with 1 and the other with 2. Its evaluation is neutral.
// The scoring library offers it as a stand-alone search; this game does not call it.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct Minimax {
  using Grid = std::vector<std::vector<int>>;

  struct Node {
    Grid Board;
    bool IsMaxPlayer = true;
    int Depth = 0;
    const Node* Parent = nullptr;
    std::array<int, 2> Move{};  // The row and column that were filled to get here.
    int Score = 0;
    std::vector<std::unique_ptr<Node>> Children;
  };

  // The row and column; zeros when there is no move.
  static std::array<int, 2> FindBestMove(const Grid& board, int depth);
  // Builds the whole tree, whose size is the number of empty cells to the power of the depth.
  static void GenerateChildren(Node& node, int depth);
  static int MinimaxAB(Node& node, int depth, int alpha, int beta, bool maximizingPlayer);
  static bool IsTerminal(const Grid&) { return false; }
  static int Evaluate(const Grid&) { return 0; }
};

}  // namespace Kestrel
