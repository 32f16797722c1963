#include "tests/driver/bot.h"

namespace Testing {
namespace {

using namespace Kestrel;

// Open space is worth most in one piece, with few ragged edges and room for the bulky shapes.
int Tidiness(BoardMask filled) {
  constexpr BoardMask kBulky[] = {0x070707, 0x1F, 0x0101010101};
  const BoardMask open = ~filled;
  const BoardMask besideOpen = MovedUp(open) | MovedDown(open) | MovedLeft(open) | MovedRight(open);
  const int border = std::popcount(open & ~MovedUp(open)) + std::popcount(open & ~MovedLeft(open));
  int tidiness = 2 * std::popcount(open) - 3 * border - 4 * std::popcount(open & ~besideOpen);
  for (const BoardMask shape : kBulky) tidiness += Anchors(shape, open) ? 5 : 0;
  return tidiness;
}

bool CanPlayOut(const BotPosition& position) {
  if (position.bank == std::array<BoardMask, 3>{}) return true;
  return std::ranges::any_of(position.LegalMoves(), [&](BotMove move) { return CanPlayOut(position.After(move)); });
}

}  // namespace

BotPosition BotPosition::After(BotMove move) const {
  BotPosition next = *this;
  next.filled |= std::exchange(next.bank[move.slot], 0) << (move.row * kBoardSize + move.col);
  next.filled &= ~FullLines(next.filled);
  return next;
}

std::vector<BotMove> BotPosition::LegalMoves() const {
  std::vector<BotMove> moves;
  for (int slot = 0; slot < std::ssize(bank); ++slot)
    ForEachCell(Anchors(bank[slot], ~filled), [&](int row, int col) { moves.push_back({slot, row, col}); });
  return moves;
}

std::optional<BotMove> CompetentMove(const BotPosition& position) {
  std::multimap<int, BotMove, std::greater<>> ranked;
  for (const BotMove move : position.LegalMoves())
    ranked.emplace(Tidiness(position.After(move).filled) + 2 * std::popcount(position.bank[move.slot]), move);
  if (ranked.empty()) return std::nullopt;
  for (const auto& [tidiness, move] : ranked)
    if (CanPlayOut(position.After(move))) return move;
  return ranked.begin()->second;
}

std::optional<BotMove> RandomMove(const BotPosition& position, Engine::Random& random) {
  const std::vector<BotMove> moves = position.LegalMoves();
  return moves.empty() ? std::nullopt : std::optional(random.Pick(moves));
}

}  // namespace Testing
