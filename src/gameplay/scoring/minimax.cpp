/*
 * Searches moves to a fixed depth and returns the best one for the maximizing side. FindBestMove
 * first builds the whole tree with GenerateChildren, then scores it with MinimaxAB, which skips
 * branches that cannot change the result.
 */
#include "gameplay/scoring/minimax.h"

namespace Kestrel {
namespace {

constexpr int kLowest = std::numeric_limits<int>::min(), kHighest = std::numeric_limits<int>::max();

}  // namespace

std::array<int, 2> Minimax::FindBestMove(const Grid& board, int depth) {
  Node root{board};
  GenerateChildren(root, depth);
  std::array<int, 2> move{};
  int best = kLowest;
  for (const auto& child : root.Children) {
    const int value = MinimaxAB(*child, depth - 1, best, kHighest, false);
    // Ties keep the earlier move. The first child is taken regardless, even at kLowest.
    if (value <= best && child != root.Children.front()) continue;
    best = value;
    move = child->Move;
  }
  return move;
}

void Minimax::GenerateChildren(Node& node, int depth) {
  if (depth <= 0) return;
  for (int row = 0; row < std::ssize(node.Board); ++row) {
    for (int col = 0; col < std::ssize(node.Board[row]); ++col) {
      if (node.Board[row][col] != 0) continue;
      Node& child = *node.Children.emplace_back(
          std::make_unique<Node>(Node{node.Board, !node.IsMaxPlayer, depth - 1, &node, {row, col}}));
      // The mark is that of the parent's side, which makes the move.
      child.Board[row][col] = node.IsMaxPlayer ? 1 : 2;
      GenerateChildren(child, depth - 1);
    }
  }
}

int Minimax::MinimaxAB(Node& node, int depth, int alpha, int beta, bool maximizingPlayer) {
  if (depth <= 0 || IsTerminal(node.Board)) return Evaluate(node.Board);
  int best = maximizingPlayer ? kLowest : kHighest;
  for (const auto& child : node.Children) {
    const int value = MinimaxAB(*child, depth - 1, alpha, beta, !maximizingPlayer);
    if (maximizingPlayer) {
      best = std::max(best, value);
      alpha = std::max(alpha, best);
    } else {
      best = std::min(best, value);
      beta = std::min(beta, best);
    }
    // With alpha at 5, a reply worth 3 lowers beta to 3, and the remaining replies cannot matter.
    if (alpha >= beta) break;
  }
  return node.Score = best;
}

}  // namespace Kestrel
