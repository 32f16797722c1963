#include <gtest/gtest.h>

#include "meta/puzzles/screen/puzzle_bank.h"
#include "meta/puzzles/screen/puzzle_piece.h"

namespace Kestrel {
namespace {

TEST(PuzzleDragOffset, ThePieceRidesHalfItsHeightAndTheOffsetAboveTheFinger) {
  const Vec2 low{0, 100}, high{0, 1000};
  // Off, both offsets are the same: the same at every height.
  for (const float y : {300.f, 900.f, kScreenSize.y})
    EXPECT_EQ(PuzzleDragOffset(300, y, 200, low, low), (Vec2{0, 200}));
  // On, it grows from the press height to the top of the screen, and shrinks below the press.
  EXPECT_EQ(PuzzleDragOffset(300, 300, 200, low, high), (Vec2{0, 200}));
  EXPECT_EQ(PuzzleDragOffset(300, kScreenSize.y, 200, low, high), (Vec2{0, 1100}));
  EXPECT_LT(PuzzleDragOffset(300, 200, 200, low, high).y, 200);
}

TEST(PuzzleBankLayout, SocketsAreSquareAndFitTheZoneBothWays) {
  PuzzlePiecesBankConfig config{.gridConfigRanges = {{.minPiecesInc = 1, .maxPiecesInc = 6, .rows = 1},
                                                     {.minPiecesInc = 7, .maxPiecesInc = 12, .rows = 2},
                                                     {.minPiecesInc = 13, .maxPiecesInc = 16, .rows = 0}}};
  ASSERT_NE(FindBankRange(config, 7), nullptr);
  EXPECT_EQ(FindBankRange(config, 7)->rows, 2);
  EXPECT_EQ(FindBankRange(config, 14), nullptr);  // A range of no rows lays out nothing.
  EXPECT_EQ(CalculateColumns(7, 2), 4);
  EXPECT_EQ(CalculateColumns(8, 2), 4);
  // Four columns in 1000 with spacing 20: 235; two rows in 400: 190. The smaller holds both ways.
  EXPECT_FLOAT_EQ(BankCellSide({1000, 400}, {20, 20}, 4, 2), 190);
  EXPECT_FLOAT_EQ(BankCellSide({1000, 1000}, {20, 20}, 4, 2), 235);
  // A wide piece fills the socket's width, a square or tall one its height.
  EXPECT_FLOAT_EQ(BankPieceScale({150, 100}, {300, 150}), 0.5f);
  EXPECT_FLOAT_EQ(BankPieceScale({150, 100}, {200, 200}), 0.5f);
  EXPECT_FLOAT_EQ(BankPieceScale({150, 100}, {100, 400}), 0.25f);
}

}  // namespace
}  // namespace Kestrel
