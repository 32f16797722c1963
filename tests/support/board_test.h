// The fixture of tests that need the real board and bank, without the rest of the game scene. Moves are made through
// pointer events.
#pragma once

#include "gameplay/classic/grid.h"
#include "gameplay/classic/old_gameplay_logic.h"
#include "gameplay/classic/shape_bank.h"
#include "tests/support/app_test.h"

namespace Testing {

using namespace Kestrel;

class BoardTest : public AppTest {
 protected:
  using Picture = std::vector<std::string>;  // Rows from the top; a digit is a block of that colour.

  BoardTest();

  // What the picture leaves out is empty.
  static std::vector<int> Cells(const Picture& rows);
  // As a saved game holds it, so it keeps its colours.
  static std::shared_ptr<ShapeDTO> Shape(const Picture& rows);
  // Deals these as a restored bank, and waits until they are all there.
  void Deal(std::vector<std::shared_ptr<ShapeDTO>> shapes);
  // Holds the shape with its top-left corner over that cell, or that far off it, in cells.
  void Hold(int slot, int row, int col, Vec2 off = {});
  void Release();
  // Waits until the bank has reacted.
  void Place(int slot, int row, int col);
  void Settle();
  GridTileUiCtrl& Tile(int row, int col) const { return *grid->GridCells[row][col]; }
  // Counts the raisings of an event from now on.
  template <class... Args>
  const int& Count(Event<Args...>& event) {
    int& count = counts_.emplace_back();
    event.Subscribe(*grid, [&count] { ++count; });
    return count;
  }

  Handle<GridCtrl> grid;
  Handle<ShapeBankCtrl> bank;
  Handle<OldGameplayLogic> engine;

 private:
  std::deque<int> counts_;
};

}  // namespace Testing
