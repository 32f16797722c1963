/*
 * Scores and picks moves for a player that places a bank of three shapes. Board and shapes are bit
 * masks, a cell's bit being row * kBoardSize + col, and After returns a new position without
 * touching the old, so a search can branch freely. CompetentMove and GoalSeekingMove rank the
 * legal moves, best first, and take the first after which CanPlayOut finds a way to place the
 * rest.
 */
#include "tests/driver/bot.h"

namespace Testing {
namespace {

using namespace Kestrel;

// Open space is worth most in one piece, with few ragged edges and room for the bulky shapes.
int Tidiness(BoardMask filled) {
  // At eight bits a row: a 3 by 3 square, a row of five and a column of five.
  constexpr BoardMask kBulky[] = {0x070707, 0x1F, 0x0101010101};
  const BoardMask open = ~filled;
  const BoardMask besideOpen = MovedUp(open) | MovedDown(open) | MovedLeft(open) | MovedRight(open);
  // Marks one end of each unbroken run of open cells, so a run counts once however long it is.
  const int border = std::popcount(open & ~MovedUp(open)) + std::popcount(open & ~MovedLeft(open));
  // A lone open cell scores 2 - 3 * 2 - 4 = -8, so filling it is a gain.
  int tidiness = 2 * std::popcount(open) - 3 * border - 4 * std::popcount(open & ~besideOpen);
  for (const BoardMask shape : kBulky) tidiness += Anchors(shape, open) ? 5 : 0;
  return tidiness;
}

// Tries the shapes in every order, clearing lines between them. Each move empties a slot, so it
// goes at most three deep.
bool CanPlayOut(const BotPosition& position) {
  if (position.bank == std::array<BoardMask, 3>{}) return true;
  return std::ranges::any_of(position.LegalMoves(), [&](BotMove move) { return CanPlayOut(position.After(move)); });
}

}  // namespace

BotPosition BotPosition::After(BotMove move) const {
  BotPosition next = *this;
  // Placing only ORs the bits in, so the move must be legal: an overlap would go unnoticed.
  next.filled |= std::exchange(next.bank[move.slot], 0) << (move.row * kBoardSize + move.col);
  next.filled &= ~Clearing(next.filled);
  return next;
}

BoardMask BotPosition::Clearing(BoardMask filledAfterPlacing) const {
  if (!held) return FullLines(filledAfterPlacing);
  BoardMask cleared = 0;
  for (int i = 0; i < kBoardSize; ++i)
    for (const BoardMask line : {RowMask(i), ColumnMask(i)})
      if (Covers(filledAfterPlacing, line) && !(held & line)) cleared |= line;
  return cleared;
}

std::vector<BotMove> BotPosition::LegalMoves() const {
  std::vector<BotMove> moves;
  for (int slot = 0; slot < std::ssize(bank); ++slot)
    ForEachCell(Anchors(bank[slot], ~filled), [&](int row, int col) { moves.push_back({slot, row, col}); });
  return moves;
}

std::optional<BotMove> CompetentMove(const BotPosition& position) {
  std::multimap<int, BotMove, std::greater<>> ranked;
  // Placed cells cost 2 each in open space, which the second term gives back, so a large shape is
  // not marked down for its size. Equal ranks keep the order of LegalMoves.
  for (const BotMove move : position.LegalMoves())
    ranked.emplace(Tidiness(position.After(move).filled) + 2 * std::popcount(position.bank[move.slot]), move);
  if (ranked.empty()) return std::nullopt;
  for (const auto& [tidiness, move] : ranked)
    if (CanPlayOut(position.After(move))) return move;
  // No move leaves the rest playable, so the best ranked is made all the same.
  return ranked.begin()->second;
}

std::optional<BotMove> GoalSeekingMove(const BotPosition& position, const GoalWorth& worth) {
  // A cell of what the goals want is worth about as much as a tidy board loses by a ragged corner or two.
  constexpr int kClearedWeight = 24, kLineWeight = 2, kBlockingWeight = 12;
  const auto sum = [](const std::array<int, kBoardCells>& values, BoardMask cells) {
    int total = 0;
    ForEachCell(cells, [&](int row, int col) { total += values[row * kBoardSize + col]; });
    return total;
  };
  std::multimap<int, BotMove, std::greater<>> ranked;
  bool anyWorth = false;
  for (const BotMove move : position.LegalMoves()) {
    const int shift = move.row * kBoardSize + move.col;
    std::array<int, kBoardCells> values = worth.board;
    // A slot's worths lie from the top-left corner as its mask does, so one shift fits both; the
    // bound drops what would fall past the board.
    for (int cell = 0; cell + shift < kBoardCells; ++cell) values[cell + shift] += worth.bank[move.slot][cell];
    const BoardMask placed = position.filled | position.bank[move.slot] << shift;
    const BoardMask cleared = position.Clearing(placed);
    const int gain = sum(values, cleared & placed);
    // The lines that still hold something wanted, the fuller the better.
    int nearness = 0;
    // A line that meets a cleared or held cell is passed over. Every column crosses every row, so
    // after a cleared row only other rows can count.
    for (int i = 0; i < kBoardSize; ++i)
      for (const BoardMask line : {RowMask(i), ColumnMask(i)})
        if (!(line & (cleared | position.held))) nearness += sum(values, line & placed) * std::popcount(line & placed);
    const BoardMask after = placed & ~cleared;
    const int blocking = std::popcount(after & worth.keepOpen);
    anyWorth |= gain > 0 || nearness > 0 || blocking > 0;
    // One unit of worth cleared adds 24, which two blocking cells at 12 each cancel.
    ranked.emplace(kClearedWeight * gain + kLineWeight * nearness / kBoardSize - kBlockingWeight * blocking +
                       Tidiness(after) + 2 * std::popcount(position.bank[move.slot]),
                   move);
  }
  if (!anyWorth) return CompetentMove(position);
  for (const auto& [rank, move] : ranked)
    if (CanPlayOut(position.After(move))) return move;
  return ranked.empty() ? std::nullopt : std::optional(ranked.begin()->second);
}

std::optional<BotMove> RandomMove(const BotPosition& position, Engine::Random& random) {
  const std::vector<BotMove> moves = position.LegalMoves();
  return moves.empty() ? std::nullopt : std::optional(random.Pick(moves));
}

}  // namespace Testing
