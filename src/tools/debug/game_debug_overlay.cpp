/*
 * Draws debug text over the board and the bank shapes, each overlay switched by its own debug
 * option. Board events set bits in a cell mask and queue a refresh; LateUpdate takes the strongest
 * queued refresh, reads the cells from whichever board model the engine offers, and clears the
 * mask. Shapes skip that queue: bank events rebuild their sections at once, and LateUpdate only
 * moves the sections along with the shapes. Both paths write through the section class, which owns
 * the cell nodes and flashes each cell it writes.
 */
#include "tools/debug/game_debug_overlay.h"

#include "engine/anim/tween.h"
#include "engine/di/container.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/debug_grid.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/game_events.h"
#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/logic/layered/tile_archetypes.h"
#include "shared/debug/debug_options.h"

namespace Kestrel {
namespace {

// Six hex digits without the leading #, which the colour tags add themselves; alpha is dropped.
// Clamping keeps each channel at two digits, and 0.5 rounds to 128, written 80.
std::string RgbText(Color color) {
  const auto channel = [](float value) { return static_cast<int>(std::lround(std::clamp(value, 0.f, 1.f) * 255)); };
  return fmt::format("{:02X}{:02X}{:02X}", channel(color.r), channel(color.g), channel(color.b));
}

// One spacing fewer than the index: the first two cells touch.
float Offset(int index, float cellSize, float cellSpacing) {
  // With cells of 128 and a spacing of 4, indexes 0 to 3 start at 0, 128, 260 and 392.
  return static_cast<float>(index) * cellSize + static_cast<float>(std::max(index - 1, 0)) * cellSpacing;
}

// Counts one gap fewer than cells: 8 cells of 128 with a spacing of 4 take 1024 + 28 = 1052. A
// count of 0 gives 0 rather than a negative size.
float Extent(int count, float cellSize, float cellSpacing) {
  return static_cast<float>(count) * cellSize + static_cast<float>(std::max(count - 1, 0)) * cellSpacing;
}

// Asks whether the bank exists before fetching it. The result may be null, so callers test it each
// time instead of keeping it.
ShapeBankCtrl* Bank() { return ShapeBankCtrl::Exists() ? ShapeBankCtrl::Instance() : nullptr; }

}  // namespace

const std::string GameDebugOverlayCtrl::VariantColorString = RgbText(Color::Hex(0xFF00FF));
const std::string GameDebugOverlayCtrl::HpColorString = RgbText(Color::Hex(0x00FF00));
const std::string GameDebugOverlayCtrl::ObscuredColorString = RgbText(Color::Hex(0xFF0000));

void GameDebugCellOverlaySection::Initialize(int cols, int rows, float cellSize, float cellSpacing,
                                             const Template& cellTemplate) {
  Node& node = GetNode();
  node.size = {Extent(cols, cellSize, cellSpacing), Extent(rows, cellSize, cellSpacing)};
  node.position = {};
  // Initialize may be called again on a filled section, as every shape refresh does, so the old
  // cells go first.
  Clear();
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      auto& cell = Instantiate<GameDebugOverlayCell>(node, cellTemplate);
      Node& cellNode = cell.GetNode();
      cellNode.anchorMin = cellNode.anchorMax = cellNode.pivot = Anchor::TopLeft;
      // Cells hang from the top left corner and rows grow downwards, hence the negative y.
      cellNode.position = {Offset(j, cellSize, cellSpacing), -Offset(i, cellSize, cellSpacing)};
      cellNode.size = Vec2(cellSize);
      if (cell.ValuesText) cell.ValuesText->text.clear();
      // Index, then column, then row: in a grid 8 wide, row 2 and column 5 read "21|5,2".
      if (cell.CoordsText) cell.CoordsText->text = fmt::format("{0}|{1},{2}", i * cols + j, j, i);
      cells.emplace_back(cell);
    }
}

void GameDebugCellOverlaySection::Clear() {
  // Handles whose cell is already gone are dropped first, because the loop below dereferences each
  // one that is left.
  std::erase_if(cells, [](const Handle<GameDebugOverlayCell>& cell) { return !cell; });
  for (const auto& cell : cells) cell->GetNode().Destroy();
  cells.clear();
}

void GameDebugCellOverlaySection::UpdatePositionAndScale(Vec2 position, Vec2 scale) {
  GetNode().SetWorldPosition(position);
  GetNode().scale = scale;
}

void GameDebugCellOverlaySection::SetValue(int cellIndex, std::span<const int> values) {
  sb.clear();
  // Walks the layers backwards, so {3, 0, 7} becomes "7", an empty line and "3". Keeping the empty
  // line lets each value stand level with its layer's name in the legend, which is listed in the
  // same order.
  for (auto value = values.rbegin(); value != values.rend(); ++value) {
    if (*value != 0) sb.append(ToText(*value));
    if (value + 1 != values.rend()) sb.push_back('\n');
  }
  SetDirectly(cellIndex, sb);
}

void GameDebugCellOverlaySection::SetDirectly(int cellIndex, std::string text) {
  // Writes to an index outside the grid, to a cleared section or to a destroyed cell are ignored,
  // so callers need not check the grid's size.
  if (cellIndex < 0 || cellIndex >= static_cast<int>(cells.size()) || !cells[cellIndex]) return;
  GameDebugOverlayCell& cell = *cells[cellIndex];
  if (cell.ValuesText) cell.ValuesText->text = std::move(text);
  Flash(cell);
}

void GameDebugCellOverlaySection::Flash(GameDebugOverlayCell& cell) const {
  if (!cell.BackgroundImage) return;
  Image& background = *cell.BackgroundImage;
  // A cell can be written again before its last flash has faded; the old tween is stopped so that
  // two do not drive the same colour.
  Tweens::Kill(background);
  background.color = flashColor;
  Tweens::Tint(background, kClear, flashFadeOutDuration).SetEase(Ease::OutQuart);
}

void GameDebugOverlayCtrl::Inject(Container& container) { Construct(container.TryResolve<IDebugConfig>()); }

void GameDebugOverlayCtrl::OnEnable() {
  if (debugConfig) Listen(this, debugConfig->OnUpdated, &GameDebugOverlayCtrl::ApplyOptions);
  // The event reports later changes only, so the options are also read once here. Without a config
  // both overlays count as off.
  ApplyOptions();
}

void GameDebugOverlayCtrl::OnDisable() {
  SetBoardActive(false);
  SetShapesActive(false);
}

void GameDebugOverlayCtrl::ApplyOptions() {
  SetBoardOverlay(debugConfig && debugConfig->GetValue(GameplayDebugCategory::ShowGameBoardDebugOverlay));
  SetShapeOverlay(debugConfig && debugConfig->GetValue(GameplayDebugCategory::ShowShapeDebugOverlay));
}

void GameDebugOverlayCtrl::SetBoardActive(bool value) {
  // The optional starts empty and equals neither value, so the first call goes through even with
  // false and switches the canvas off. Later calls with the same value stop here, which prevents a
  // second set of cells and subscriptions.
  if (boardActive == value) return;
  boardActive = value;
  if (value) {
    // This object's lifetime bounds the subscriptions below; resetting it ends them together,
    // while the component lives on.
    boardListening_ = std::make_unique<Object>();
    GameEvents& events = GameEvents::Get();
    const Object& period = *boardListening_;
    events.OnGridDataInitialised.SubscribeDuring(period, *this, [this] { EnqueueRefreshType(RefreshType::Full); });
    // This also brings out the cells that moves have marked, since OnRepositionMechanics queues no
    // redraw itself.
    events.PostGridEval.SubscribeDuring(period, *this, [this] { EnqueueRefreshType(RefreshType::OnlyChanged); });
    events.OnCellValueUpdated.SubscribeDuring(period, *this, &GameDebugOverlayCtrl::OnCellValueUpdated);
    events.OnCellChange.SubscribeDuring(period, *this, &GameDebugOverlayCtrl::OnCellChange);
    events.OnRepositionMechanics.SubscribeDuring(
        period, *this,
        [this](const std::vector<CellPositionChangedDataModel>& movements, const std::vector<MechanicBlockTypes>&) {
          OnRepositionMechanics(movements);
        });
    if (boardOverlay) boardOverlay->Initialize(kBoardSize, kBoardSize, cellSize, cellSpacing, boardCellTemplate);
    // Fresh cells hold no values, so the whole board is queued and not just later changes.
    EnqueueRefreshType(RefreshType::Full);
  } else {
    boardListening_.reset();
    if (boardOverlay) boardOverlay->Clear();
  }
  if (boardCanvasActivation) boardCanvasActivation->SetActive(value);
}

void GameDebugOverlayCtrl::SetShapesActive(bool value) {
  if (shapesActive == value) return;
  shapesActive = value;
  if (value) {
    shapesListening_ = std::make_unique<Object>();
    GameEvents& events = GameEvents::Get();
    const Object& period = *shapesListening_;
    events.OnShapeBankChanged.SubscribeDuring(period, *this, &GameDebugOverlayCtrl::RefreshShapes);
    events.OnShapesGenerated.SubscribeDuring(period, *this, &GameDebugOverlayCtrl::RefreshShapes);
    events.OnShapePlaced.SubscribeDuring(period, *this,
                                         [this](DraggableShapeCtrl& shape, int) { OnShapePlaced(shape); });
    // Shapes already in the bank would otherwise stay without an overlay until the next bank
    // event.
    RefreshShapes();
  } else {
    shapesListening_.reset();
    // Only the cells are removed; the sections stay and are filled again when the overlay is next
    // switched on.
    for (const auto& section : shapeSections)
      if (section) section->Clear();
  }
  if (shapeCanvasActivation) shapeCanvasActivation->SetActive(value);
}

void GameDebugOverlayCtrl::EnqueueRefreshType(RefreshType type) {
  // Relies on the order of the enum's values: a stronger request replaces a weaker one, and
  // OnlyChanged arriving after Full leaves Full in place.
  if (type > pendingRefresh) pendingRefresh = type;
}

// Only board cells are marked: a tile's footprint or a move may reach past the edge, and a cell beyond it would be
// another row's cell or a bit past the mask.
void GameDebugOverlayCtrl::MarkCell(int row, int col) {
  if (BoardUtils::IsPositionInGrid(row, col)) cellChangeMask |= CellMask(row, col);
}

void GameDebugOverlayCtrl::OnCellValueUpdated(int cellIndex) {
  if (cellIndex >= 0 && cellIndex < kBoardCells) MarkCell(cellIndex / kBoardSize, cellIndex % kBoardSize);
  EnqueueRefreshType(RefreshType::OnlyChanged);
}

void GameDebugOverlayCtrl::OnCellChange(Vec2i rootPosition, Vec2i size) {
  // The root is marked on its own, so a change with a size of zero still marks one cell. Here x is
  // the column and y the row: root (6, 1) with size (2, 2) covers rows 1 and 2, columns 6 and 7.
  MarkCell(rootPosition.y, rootPosition.x);
  for (int row = rootPosition.y; row < rootPosition.y + size.y; ++row)
    for (int col = rootPosition.x; col < rootPosition.x + size.x; ++col) MarkCell(row, col);
  EnqueueRefreshType(RefreshType::OnlyChanged);
}

// A move is (row, column). Its cells wait for the next redraw that something else queues.
void GameDebugOverlayCtrl::OnRepositionMechanics(const std::vector<CellPositionChangedDataModel>& movements) {
  for (const CellPositionChangedDataModel& movement : movements) {
    MarkCell(movement.originalPosition.x, movement.originalPosition.y);
    MarkCell(movement.currentPosition.x, movement.currentPosition.y);
  }
}

void GameDebugOverlayCtrl::LateUpdate() {
  // The request is reset before the redraw runs, so one queued during the redraw is kept for the
  // next frame.
  if (pendingRefresh != RefreshType::None) RefreshGrid(std::exchange(pendingRefresh, RefreshType::None));
  const ShapeBankCtrl* bank = Bank();
  // Sections and shapes are paired by slot. While their counts differ the sections are left where
  // they are, until RefreshShapes has matched them.
  if (!bank || shapeSections.empty() || bank->GetCurrentShapes().size() != shapeSections.size()) return;
  for (std::size_t slot = 0; slot < shapeSections.size(); ++slot)
    if (const auto& shape = bank->GetCurrentShapes()[slot]; shape && shapeSections[slot])
      shapeSections[slot]->UpdatePositionAndScale(shape->GetNode().WorldPosition(), shape->GetNode().scale);
}

void GameDebugOverlayCtrl::RefreshGrid(RefreshType type) {
  // Sets every bit of the mask, even those with no cell on a smaller board; both readers below
  // check the index against their own cell count.
  if (type == RefreshType::Full) cellChangeMask = ~BoardMask{0};
  // The layered board is preferred when the engine has one, and the plain value iterator serves
  // otherwise. With no engine nothing is drawn, and the marks are cleared all the same.
  if (const Handle<IGameplayCompatibility>& engine = IGameplayCompatibility::Instance()) {
    if (const Layered::BoardFacade* board = engine->TryGetBoardFacade())
      RefreshFrom(*board);
    else
      RefreshFrom(engine->GetCellValueIterator());
  }
  cellChangeMask = 0;
}

void GameDebugOverlayCtrl::RefreshFrom(const CellValueIterator& iterator) {
  if (legendText) {
    sb.clear();
    for (int layer = iterator.Layers - 1; layer >= 0; --layer)
      sb.append(DebugGrid::MechanicTypeToString(iterator.GetType(layer))).append(layer ? "\n" : "");
    legendText->text = sb;
  }
  if (!boardOverlay) return;
  // Each step clears the lowest set bit, so only marked cells are visited, in rising order: a mask
  // of binary 10100 yields 2, then 4.
  for (BoardMask cells = cellChangeMask; cells; cells &= cells - 1)
    if (const int index = std::countr_zero(cells); index < iterator.CellsPerLayer)
      boardOverlay->SetValue(index, iterator.GetValuesForCell(index));
}

void GameDebugOverlayCtrl::RefreshFrom(const Layered::BoardFacade& board) {
  if (!boardOverlay) return;
  const Layered::TileArchetypes& archetypes = board.GetTileArchetypes();
  for (BoardMask cells = cellChangeMask; cells; cells &= cells - 1) {
    const int index = std::countr_zero(cells);
    if (index >= board.GetTotalCells()) continue;
    const Layered::CellPosition cell{index};
    // The buffer starts empty for each cell, so a cell that has lost all its tiles is written as
    // blank and its old text disappears.
    sb.clear();
    std::vector<Layered::TileLayer> layers = board.EnumerateTileLayersInCell(cell);
    // Highest layer value first, so the order of lines does not depend on how the board enumerates
    // its layers.
    std::ranges::sort(layers, std::greater{}, &Layered::TileLayer::value);
    for (const Layered::TileLayer layer : layers) {
      const Layered::TileState tile = board.GetTileStateCopy(board.GetTileIndex(cell, layer));
      const std::string_view name = Layered::TileUtils::GetLayerShort(archetypes.GetType(layer));
      if (!sb.empty()) sb.push_back('\n');
      if (board.IsTileObscured(cell, layer))
        sb.append(fmt::format("<i><color=#{0}>{1}</color></i>", ObscuredColorString, name));
      else
        sb.append(name);
      // Each line reads name, variant, hit points; an obscured tile differs only in its name,
      // which is red and italic.
      sb.append(fmt::format(" <color=#{0}>{1}</color> <color=#{2}>{3}</color>", VariantColorString, tile.Variant.value,
                            HpColorString, tile.Hp.value));
    }
    boardOverlay->SetDirectly(index, sb);
  }
}

void GameDebugOverlayCtrl::ClearShapeSections() {
  for (const auto& section : shapeSections)
    if (section) section->GetNode().Destroy();
  shapeSections.clear();
}

void GameDebugOverlayCtrl::RefreshShapes() {
  const ShapeBankCtrl* bank = Bank();
  if (!bank) return;
  const auto& shapes = bank->GetCurrentShapes();
  // Sections are made again only when the number of slots changes; otherwise they are reused.
  // Afterwards there is one for each slot, or none at all without a parent node, so indexing the
  // shapes by section below stays in range.
  if (shapeSections.size() != shapes.size()) {
    ClearShapeSections();
    if (shapeSectionsParent)
      for (std::size_t slot = 0; slot < shapes.size(); ++slot)
        shapeSections.emplace_back(Instantiate<GameDebugCellOverlaySection>(*shapeSectionsParent, sectionTemplate));
  }
  for (std::size_t slot = 0; slot < shapeSections.size(); ++slot) {
    if (!shapeSections[slot]) continue;
    GameDebugCellOverlaySection& section = *shapeSections[slot];
    const auto& shape = shapes[slot];
    // An empty slot hides its section. A filled one shows it again, which also undoes the hiding
    // done by OnShapePlaced.
    section.GetNode().SetActive(static_cast<bool>(shape));
    if (!shape) continue;
    const CellValueIterator iterator = shape->GetCellValueIterator();
    // The grid is rebuilt each time because the new shape may have other columns and rows than the
    // last one in this slot.
    section.Initialize(iterator.Cols, iterator.Rows, cellSize, cellSpacing, shapeCellTemplate);
    for (int index = 0; index < iterator.CellsPerLayer; ++index)
      section.SetValue(index, iterator.GetValuesForCell(index));
  }
}

void GameDebugOverlayCtrl::OnShapePlaced(DraggableShapeCtrl& shape) {
  // A negative index turns into a huge unsigned number and fails the range check, so a shape
  // without a slot hides nothing.
  const auto slot = static_cast<std::size_t>(shape.shapeIdx);
  if (slot < shapeSections.size() && shapeSections[slot]) shapeSections[slot]->GetNode().SetActive(false);
}

}  // namespace Kestrel
