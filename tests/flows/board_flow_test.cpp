/*
 * Drags a bank shape onto the board through the driver's text commands and checks the reported
 * state, then expects an off-board drop to be refused.
 */
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

using BoardFlow = FlowTest;

TEST_F(BoardFlow, TheDriversDragWaitsForInputAndReportsARefusedDrop) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  game->Tap("Classic");
  // The shapes are dealt while the scene still blocks input.
  ASSERT_TRUE(Await([&] { return game->State()["bank"][2]["rows"].Or(0) > 0; }));

  const Json shape = game->State()["bank"][0];
  ASSERT_TRUE(game->Execute("drag 0 0 0")["ok"].As<bool>());

  const auto cells = shape["cells"].As<std::vector<int>>(), board = game->State()["board"].As<std::vector<int>>();
  const int cols = shape["cols"].As<int>();
  // With 3 columns, cell 4 is row 1, column 1, so board index 9.
  for (int i = 0; i < std::ssize(cells); ++i) EXPECT_EQ(board[i / cols * 8 + i % cols], cells[i]);
  // Board indices end at 7, so 8 is outside.
  EXPECT_FALSE(game->Execute("drag 1 8 0")["ok"].As<bool>());
}

}  // namespace
}  // namespace Testing
