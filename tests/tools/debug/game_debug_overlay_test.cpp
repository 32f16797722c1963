/*
 * Checks the debug overlays over the board and the shape bank: first a grid section by itself,
 * then the controller over the classic board, and last over the layered engine. Options in the
 * store switch the overlays on and off, game events mark cells or queue a refresh, and a later
 * frame writes the cells. The fixture wires the controller by hand from small node templates, so
 * that tests can read its cells, marks and pending refresh. Marks have to be read before the frame
 * that redraws, since a redraw clears them.
 */
#include "tools/debug/game_debug_overlay.h"

#include "engine/di/lifetime_scope.h"
#include "gameplay/core/game_events.h"
#include "gameplay/session/layered/gameplay_runtime.h"
#include "shared/debug/debug_options.h"
#include "tests/support/board_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

// Serves as template for board and shape cells alike, returning a new cell with its image and two
// texts wired. The image starts clear, the colour a flash fades back to, so a test can tell a
// flashing cell from one at rest.
Node& Cell(Node& parent) {
  Node& node = parent.AddChild("Cell");
  auto& cell = node.Add<GameDebugOverlayCell>();
  cell.BackgroundImage = node.Add<Image>(kClear);
  cell.CoordsText = node.AddChild("Coords").Add<Text>();
  cell.ValuesText = node.AddChild("Values").Add<Text>();
  return node;
}

Node& Section(Node& parent) {
  Node& node = parent.AddChild("Section");
  // Half a second, so that the 0.6 and 1 second runs below outlast the fade.
  node.Add<GameDebugCellOverlaySection>().flashFadeOutDuration = 0.5f;
  return node;
}

// The overlay over the real classic board and bank, switched by the options of the scene's store.
struct GameDebugOverlayTest : BoardTest {
  GameDebugOverlayTest() {
    overlay = Instantiate<GameDebugOverlayCtrl>(Root(), [](Node& parent) -> Node& {
      Node& node = parent.AddChild("Overlay");
      auto& ctrl = node.Add<GameDebugOverlayCtrl>();
      ctrl.boardCellTemplate = ctrl.shapeCellTemplate = Cell;
      ctrl.sectionTemplate = Section;
      // The board has one section from the start, whereas shape sections are made from the
      // template, one for each shape in the bank.
      ctrl.boardOverlay = *Section(node).Get<GameDebugCellOverlaySection>();
      // Both canvases start inactive, so one found active was switched on by its option.
      ctrl.boardCanvasActivation = node.AddChild("BoardCanvas").SetActive(false);
      Node& shapes = node.AddChild("ShapesCanvas").SetActive(false);
      // One node is both the parent of the shape sections and what the option switches, so the
      // sections show and hide with it.
      ctrl.shapeSectionsParent = shapes;
      ctrl.shapeCanvasActivation = shapes;
      ctrl.legendText = node.AddChild("Legend").Add<Text>();
      return node;
    });
  }

  // Takes effect at once for the canvas and the subscriptions; the cells' text may need a frame
  // more.
  void Show(const DebugOption<bool>& option, bool on = true) { options->SetValue(option, on); }
  const GameDebugCellOverlaySection& Board() const { return *overlay->boardOverlay; }
  // Indices are row-major over eight columns: row 1, column 1 is 1 * 8 + 1 = 9.
  const std::string& Values(int index) const { return Board().cells.at(index)->ValuesText->text; }
  Color Flash(int index) const { return Board().cells.at(index)->BackgroundImage->color; }

  std::shared_ptr<IDebugConfig> options = LifetimeScope::Current().Resolve<IDebugConfig>();
  Handle<GameDebugOverlayCtrl> overlay;
};

using GameDebugCellOverlaySectionTest = AppTest;

// Cells sit one spacing short of their index, as the layout always placed them.
TEST_F(GameDebugCellOverlaySectionTest, LaysOutRowMajorCellsAndWritesLayersLastFirst) {
  auto& section = Instantiate<GameDebugCellOverlaySection>(Root(), Section);
  section.Initialize(3, 2, 100, 10, Cell);
  ASSERT_EQ(section.cells.size(), 6u);
  // Three columns of 100 with two gaps of 10 make 320; two rows with one gap make 210.
  EXPECT_EQ(section.GetNode().size, Vec2(320, 210));
  // Column 1 lies at 100 with no gap and column 2 at 2 * 100 + 10 = 210. Rows go down, so row 1 is
  // at -100.
  const std::vector<std::pair<int, Vec2>> places{{0, {0, 0}}, {1, {100, 0}}, {2, {210, 0}}, {5, {210, -100}}};
  for (const auto& [index, place] : places) EXPECT_EQ(section.cells[index]->GetNode().position, place) << index;
  // The index comes first, then column and row: 1 * 3 + 2 = 5.
  EXPECT_EQ(section.cells[5]->CoordsText->text, "5|2,1");

  section.SetValue(4, std::vector{7, 0, 12});
  // The zero in the middle layer leaves its line empty, hence the two line breaks in a row.
  EXPECT_EQ(section.cells[4]->ValuesText->text, "12\n\n7");
  EXPECT_EQ(section.cells[4]->BackgroundImage->color, section.flashColor);
  RunSeconds(0.6);
  EXPECT_EQ(section.cells[4]->BackgroundImage->color, kClear) << "the flash fades out";

  section.Initialize(1, 1, 100, 10, Cell);
  RunFrames();
  EXPECT_EQ(section.GetNode().ChildCount(), 1) << "a new grid replaces the old cells";
}

// Fault: a tile's footprint or a move that reaches past the board marked cells of other rows, or shifted past the
// mask. Only board cells are marked now.
TEST_F(GameDebugOverlayTest, MarksOnlyBoardCellsOfFootprintsAndMoves) {
  Show(GameplayDebugCategory::ShowGameBoardDebugOverlay);
  RunFrames();
  GameEvents& events = GameEvents::Get();
  struct Case {
    // The root is column then row, while CellMask takes row then column: {2, 1} marks CellMask(1,
    // 2).
    Vec2i root, size;
    BoardMask marked;
  };
  // The last case covers columns -1 and 0 of row 3, of which only column 0 is on the board. The
  // 200 by 200 tile keeps just its corner cell, as everything else lies past column 7 or row 7.
  for (const auto& [root, size, marked] : std::vector<Case>{
           {{2, 1}, {1, 1}, CellMask(1, 2)},
           {{6, 0}, {2, 2}, CellMask(0, 6) | CellMask(0, 7) | CellMask(1, 6) | CellMask(1, 7)},
           {{7, 0}, {3, 1}, CellMask(0, 7)},  // Not the next row's first cells.
           {{0, 7}, {1, 4}, CellMask(7, 0)},  // Nor bits past the last row.
           {{7, 7}, {200, 200}, CellMask(7, 7)},
           {{-1, 3}, {2, 1}, CellMask(3, 0)},
       }) {
    events.OnCellChange.Raise(root, size);
    EXPECT_EQ(overlay->cellChangeMask, marked) << root.x << "," << root.y << " " << size.x << "x" << size.y;
    RunFrames();
    EXPECT_EQ(overlay->cellChangeMask, 0u) << "a redraw clears the marks";
  }

  // Here the pairs are row then column. Of the six ends only {0, 1} and {3, 4} lie on the board;
  // the others have -1, 8 or 9 in one place.
  events.OnRepositionMechanics.Raise({{{0, 1}, {9, 2}}, {{-1, 0}, {7, 8}}, {{3, 4}, {8, 0}}}, {});
  EXPECT_EQ(overlay->cellChangeMask, CellMask(0, 1) | CellMask(3, 4));
  EXPECT_EQ(overlay->pendingRefresh, RefreshType::None);
  RunFrames();
  EXPECT_EQ(overlay->cellChangeMask, CellMask(0, 1) | CellMask(3, 4)) << "a move's marks wait for a redraw";
  // 64 is one past the last index, 63: no cell is marked, yet a refresh of the changed ones is
  // queued.
  events.OnCellValueUpdated.Raise(64);
  EXPECT_EQ(overlay->cellChangeMask, CellMask(0, 1) | CellMask(3, 4));
  EXPECT_EQ(overlay->pendingRefresh, RefreshType::OnlyChanged);
}

TEST_F(GameDebugOverlayTest, AFullRedrawOutranksAChangedOneAndBothCollapseIntoOnePerFrame) {
  overlay->EnqueueRefreshType(RefreshType::Full);
  overlay->EnqueueRefreshType(RefreshType::OnlyChanged);
  EXPECT_EQ(overlay->pendingRefresh, RefreshType::Full);
  // One frame takes up both requests and leaves nothing pending, so the second half starts afresh
  // with the order reversed.
  RunFrames();
  EXPECT_EQ(overlay->pendingRefresh, RefreshType::None);
  overlay->EnqueueRefreshType(RefreshType::OnlyChanged);
  overlay->EnqueueRefreshType(RefreshType::Full);
  EXPECT_EQ(overlay->pendingRefresh, RefreshType::Full);
}

TEST_F(GameDebugOverlayTest, TheBoardOverlayShowsTheClassicBoardAndRewritesOnlyWhatChanged) {
  grid->SetGridData(Cells({"3"}), false);
  Show(GameplayDebugCategory::ShowGameBoardDebugOverlay);
  Show(GameplayDebugCategory::ShowGameBoardDebugOverlay);  // Once on, a second switch subscribes nothing more.
  EXPECT_TRUE(overlay->boardCanvasActivation->IsActiveSelf());
  RunFrames();
  ASSERT_EQ(Board().cells.size(), 64u);
  EXPECT_EQ(Values(0), "3");
  EXPECT_EQ(Values(1), "");
  EXPECT_EQ(overlay->legendText->text, "Simple");
  // Lets the flashes of the first drawing fade, so a cell still coloured afterwards was written
  // again since.
  RunSeconds(1);
  grid->SetCellValueOnly(1, 1, 4);
  RunFrames();
  EXPECT_EQ(Values(9), "4");
  EXPECT_NE(Flash(9), kClear) << "a rewritten cell flashes";
  EXPECT_EQ(Flash(2), kClear) << "an unchanged one is left alone";

  Deal({Shape({"2"}), Shape({"1"})});
  // Puts shape 0 at row 0, column 1, which is index 1 and was empty until now.
  Place(0, 0, 1);
  RunFrames();
  EXPECT_EQ(Values(1), "2") << "a move shows";

  Show(GameplayDebugCategory::ShowGameBoardDebugOverlay, false);
  EXPECT_FALSE(overlay->boardCanvasActivation->IsActiveSelf());
  EXPECT_TRUE(Board().cells.empty());
  // Index 5 is on the board, so while switched on this would queue a refresh.
  GameEvents::Get().OnCellValueUpdated.Raise(5);
  EXPECT_EQ(overlay->pendingRefresh, RefreshType::None) << "switched off, it hears nothing";
}

TEST_F(GameDebugOverlayTest, TheShapeOverlayFollowsTheBankAndHidesAPlacedShapesSection) {
  Deal({Shape({"22", "2."}), Shape({"1"}), Shape({"333"})});
  Show(GameplayDebugCategory::ShowShapeDebugOverlay);
  const auto& sections = overlay->shapeSections;
  ASSERT_EQ(sections.size(), 3u);
  // The 2 by 2 shape gets a cell for its hole too: index 3 exists but has no text.
  ASSERT_EQ(sections[0]->cells.size(), 4u);
  EXPECT_EQ(sections[0]->cells[1]->ValuesText->text, "2");
  EXPECT_EQ(sections[0]->cells[3]->ValuesText->text, "");
  EXPECT_EQ(sections[2]->cells.size(), 3u);
  // Positions are compared after a frame, in which the section takes the place of its shape.
  RunFrames();
  EXPECT_EQ(sections[1]->GetNode().WorldPosition(), bank->GetCurrentShapes()[1]->GetNode().WorldPosition());

  Place(1, 4, 4);
  EXPECT_FALSE(sections[1]->GetNode().IsActiveSelf());
  EXPECT_TRUE(sections[0]->GetNode().IsActiveSelf());
  Show(GameplayDebugCategory::ShowShapeDebugOverlay, false);
  // The section itself is still in the list after switching off; only its cells are gone.
  EXPECT_TRUE(sections[0]->cells.empty());
}

// The layered engine's board names each tile's layer, variant and hit points; an empty cell shows nothing, and flashes.
TEST_F(GameDebugOverlayTest, OnTheLayeredEngineEachTileShowsItsLayerVariantAndHitPoints) {
  auto& runtime = Root().AddChild("Layered").Add<Layered::GameplayRuntime>();
  runtime.SetEnabled(false);
  std::vector<int> base(64);
  base[0] = 3;
  runtime.SetGridData(base, {}, true);
  // Has to be in place before the option is switched on, so that the first drawing reads the
  // layered board.
  IGameplayCompatibility::Instance() = runtime;
  Show(GameplayDebugCategory::ShowGameBoardDebugOverlay);
  RunFrames();
  EXPECT_EQ(Values(0), fmt::format("NOR <color=#{}>3</color> <color=#{}>1</color>",
                                   GameDebugOverlayCtrl::VariantColorString, GameDebugOverlayCtrl::HpColorString));
  EXPECT_EQ(Values(1), "");
  EXPECT_NE(Flash(1), kClear);
  EXPECT_EQ(GameDebugOverlayCtrl::ObscuredColorString, "FF0000");
  // The instance is global, so the fixture's own engine is put back before the test ends.
  IGameplayCompatibility::Instance() = engine;
}

}  // namespace
}  // namespace Testing
