/*
 * Builds a board with its bank and engine, and plays on it through queued pointer events. Pictures
 * made of strings become board cells or shapes, which are dealt as a starting bank. A move is then
 * a press, a drag and a release, each followed by a frame, and ends by waiting until the bank is
 * idle.
 */
#include "tests/support/board_test.h"

#include "engine/di/lifetime_scope.h"
#include "gameplay/classic/shape_providers.h"
#include "gameplay/core/game_length.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/shape_catalogue.h"
#include "screens/board_view.h"
#include "shared/services/saved_values.h"
#include "shared/shell/app_state.h"
#include "shared/shell/debug_config.h"
#include "tests/driver/player.h"

namespace Testing {

BoardTest::BoardTest() {
  // The shape state, the game mode and the application state are set before the scene loads, so
  // that its components start with them in place.
  ShapeState::InitOrSetToDefault();
  GameStates::Get().SetGameMode(GameModes::Classic);
  ChangeAppStateCmd::Execute("default", "game");
  LoadScene([this](Node& root) {
    root.Add<LifetimeScope>().configure = [](Container& builder) {
      builder.Register<LightweightDebugConfig>().As<IDebugConfig>();
      builder.Register<PreferencesSaveService>().As<ISaveService>();
      builder.Register<GameLenghtStopwatch>().As<IGameLenghtStopwatch>();
      ShapesProviderInstaller::Install(builder);
    };
    const BoardView view = BuildBoard(root);
    grid = view.grid;
    bank = view.bank;
    // The engine is also published as the shared instance, for code that reaches it there instead
    // of through the fixture.
    IGameplayCompatibility::Instance() = engine = view.engine;
  });
}

std::vector<int> BoardTest::Cells(const Picture& rows) {
  std::vector<int> cells;
  for (std::string row : rows) {
    // Pads a short row with empty cells, and the resize after the loop does the same for missing
    // rows.
    row.resize(kBoardSize, '.');
    for (const char cell : row) cells.push_back(cell == '.' ? 0 : cell - '0');
  }
  cells.resize(kBoardCells);
  return cells;
}

std::shared_ptr<ShapeDTO> BoardTest::Shape(const Picture& rows) {
  auto shape = std::make_shared<ShapeDTO>();
  shape->rows = rows.size();
  // The first row sets the width, so the picture must not be empty and its rows must be equally
  // long.
  shape->cols = rows[0].size();
  shape->isSavedShape = true;
  auto& cells = shape->shapeData.emplace();
  for (const char cell : Join(rows, "")) cells.push_back(cell == '.' ? 0 : cell - '0');
  // A shape has one colour, the highest digit in the picture: "12" gives colour 2.
  shape->shapeColor = static_cast<ShapeColor>(*std::max_element(cells.begin(), cells.end()));
  return shape;
}

void BoardTest::Deal(std::vector<std::shared_ptr<ShapeDTO>> shapes) {
  bank->SetStartingShapeBank({std::move(shapes)});
  bank->Generate(true);
  Settle();
}

void BoardTest::Hold(int slot, int row, int col, Vec2 off) {
  const auto [from, to] = DragPath(slot, row, col);
  // Presses only if the pointer is up, so a second call drags the shape already held. The press
  // gets a frame of its own before the move.
  if (!Input::Get().pointerHeld) Input::Get().QueuePointerDown(from);
  RunFrames();
  Input::Get().QueuePointerMove(to + off * kCellSize);
  RunFrames();
}

void BoardTest::Release() {
  // Lets go where the pointer is, so the shape drops where the last hold left it.
  Input::Get().QueuePointerUp(Input::Get().pointer.position);
  RunFrames();
}

void BoardTest::Place(int slot, int row, int col) {
  Hold(slot, row, col);
  Release();
  Settle();
}

void BoardTest::Settle() {
  // Waits at most 300 frames, which is 5 seconds, so a bank that never comes to rest fails the
  // test instead of hanging it.
  for (int frame = 0; frame < 300 && bank->IsBusy(); ++frame) RunFrames();
  ASSERT_FALSE(bank->IsBusy());
}

}  // namespace Testing
