/*
 * Holds the board and settles it after a move. Each tile keeps its cell's own value, while the
 * mechanics' values lie in separate layers indexed alike. EvalCellValues finds the full lines,
 * shows them to the mechanics, updates the streak and the counts, clears rows and then columns,
 * and finally scores; EvaluateBoardUntilNoClears repeats this until no line is full.
 * SetCurrentIData must come before an evaluation that is to score a shape, as it stores the shape
 * and the line colour. The preview uses the same line search, so it overwrites the same FilledRows
 * and FilledCols.
 */
#include "gameplay/classic/grid.h"

#include "gameplay/classic/bank_colours.h"
#include "gameplay/classic/grid_mechanics.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/scoring/board_clear_state.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/scoring/streak_state.h"
#include "shared/data/config_providers.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

using enum MechanicBlockTypes;

ShapeColor NewLineColour() {
  if (const ShapeBankCtrl* bank = ShapeBankCtrl::Instance();
      bank && IsColorConfigEnabledForCurrentLevelQry::Execute()) {
    // The bank's own overrides win, and the query is asked only when there are none. If both are
    // empty, the colour is random.
    const std::vector<int> overrides = bank->bankColourOverrides.empty()
                                           ? GetColourOverrideForBankQry::Execute().value_or(std::vector<int>())
                                           : bank->bankColourOverrides;
    if (!overrides.empty()) return static_cast<ShapeColor>(overrides.front());
  }
  return static_cast<ShapeColor>(GetRandomNormalShapeColourQry::Execute());
}

}  // namespace

GridCtrl::GridCtrl() : mechanics_(std::make_unique<GridMechanicsCtrl>(*this)) {}
// Defined here because destroying the mechanics through a unique_ptr needs their complete type.
GridCtrl::~GridCtrl() = default;

void GridCtrl::OnCreate() {
  // Tiles already in the scene are filed by the indices they carry; an index off the board throws.
  for (const auto& tile : GetNode().FindAll<GridTileUiCtrl>()) GridCells.at(tile->RowIdx).at(tile->ColIdx) = tile;
}

void GridCtrl::GenerateGrid() {
  GetNode().DestroyChildren();
  for (int row = 0; row < kBoardSize; ++row) {
    for (int col = 0; col < kBoardSize; ++col) {
      auto& tile = Instantiate<GridTileUiCtrl>(GetNode(), tileTemplate);
      tile.RowIdx = row;
      tile.ColIdx = col;
      tile.gridCtrl = this;
      tile.SetPositionFromIdx(startOffset);
      GridCells[row][col] = tile;
    }
  }
}

void GridCtrl::SetGridData(const GridDataModel& model) {
  // An empty model leaves the board as it is.
  if (!model.gridData.empty()) SetGridData(model.gridData, false);
}

void GridCtrl::SetGridData(std::span<const int> cells, bool modified) {
  // A wrong size is refused before any tile changes. A missing tile, by contrast, is logged and
  // skipped while the others are filled.
  if (!BoardUtils::HasBoardSize(cells.size(), "a board")) return;
  try {
    for (int row = 0; row < kBoardSize; ++row) {
      for (int col = 0; col < kBoardSize; ++col) {
        if (const auto& tile = GridCells[row][col])
          tile->SetCellValue(cells[BoardUtils::GetGridIdx(row, col)]);
        else
          ZentrioLogger::LogError(fmt::format("Grid [{}, {}] = null", row, col), LogContext::GridCtrl);
      }
    }
    (modified ? GameEvents::Get().OnGridDataModified : GameEvents::Get().OnGridDataInitialised).Raise();
  } catch (const std::exception&) {
    // The event is raised inside the try, so an exception from a listener ends here too.
    ZentrioLogger::LogException();
  }
}

void GridCtrl::SetGridDataLayers(Layers layers) {
  // Layers of the wrong size are dropped, so that a valid cell's index is within each layer kept.
  // Readers rely on this and check only the cell.
  layers.EraseIf([](const auto& layer) {
    return !BoardUtils::HasBoardSize(layer.second.size(), fmt::format("the {} layer", layer.first));
  });
  layers_ = std::move(layers);
}

void GridCtrl::SetCellValueOnly(int row, int col, int value) {
  if (!IsValidCell(row, col)) return;
  value = std::max(value, 0);
  if (BlockTypes::IsGemCell(value)) SetCellValueForMechanicType(Gem, row, col, value);
  if (BlockTypes::IsAppleCell(value)) SetCellValueForMechanicType(Apple, row, col, value);
  if (BlockTypes::IsBoxCell(value)) {
    if (HasLayerForMechanic(Box)) {
      // A box value also packs what lies beneath it. The layer takes the box's share and the tile
      // the rest; without a Box layer the tile keeps the packed value whole.
      const int beneath = BlockTypes::GetUnderlyingBoxCell(value);
      SetCellValueForMechanicType(Box, row, col, value - beneath);
      value = beneath;
    }
  } else if (BlockTypes::IsStandardCell(value)) {
    SetCellValueForMechanicType(Normal, row, col, value);
  }
  GridCells[row][col]->SetCellValue(value);
  // Raised in addition to the event of each layer written above, so one call can report the same
  // cell more than once.
  GameEvents::Get().OnCellValueUpdated.Raise(BoardUtils::GetGridIdx(row, col));
}

void GridCtrl::SetCellValueForMechanicType(MechanicBlockTypes mechanic, int row, int col, int value) {
  // A layer that is not there is not created; the value is dropped.
  std::vector<int>* layer = layers_.Find(mechanic);
  if (!layer || !IsValidCell(row, col)) return;
  const int index = BoardUtils::GetGridIdx(row, col);
  (*layer)[index] = std::max(value, 0);
  GridCells[row][col]->RefreshCellImage();
  GameEvents::Get().OnCellValueUpdated.Raise(index);
}

void GridCtrl::SetCurrentIData(const IData* shape) {
  // A copy, so later changes to the shape do not reach the evaluation. Null forgets the last shape
  // and picks a new line colour.
  currentIData_ = shape ? std::optional(*shape) : std::nullopt;
  lineClearColour_ = shape ? shape->ShapeColor : NewLineColour();
}

BoardGrid GridCtrl::GetGridCellData() const {
  BoardGrid values{};
  // A missing tile reads as 0, like an empty cell.
  for (int row = 0; row < kBoardSize; ++row)
    for (int col = 0; col < kBoardSize; ++col)
      if (const auto& tile = GridCells[row][col]) values[row][col] = tile->CellValue();
  return values;
}

MechanicMap<BoardGrid> GridCtrl::GetGridDataLayersAsMulti() const {
  MechanicMap<BoardGrid> grids;
  for (const auto& [mechanic, cells] : layers_) grids[mechanic] = ToBoardGrid(cells);
  return grids;
}

CellValueIterator GridCtrl::GetCellValueIterator() const {
  Layers layers = layers_;
  // The tiles' own values join a copy of the layers as the base layer; layers_ itself never holds
  // them here.
  layers[None] = GetGridDataAsBuffer();
  return {std::move(layers), kBoardSize, kBoardSize};
}

int GridCtrl::GetValueOfCellForMechanicType(MechanicBlockTypes mechanic, int row, int col) const {
  const std::vector<int>* layer = layers_.Find(mechanic);
  // A missing layer and a cell off the board both give 0, the same as no mechanic, so callers need
  // not test for either.
  return layer && IsValidCell(row, col) ? (*layer)[BoardUtils::GetGridIdx(row, col)] : 0;
}

bool GridCtrl::HasMechanicOnCell(int row, int col, MechanicBlockTypes mechanic) const {
  return GetValueOfCellForMechanicType(mechanic, row, col) > 0;
}

bool GridCtrl::HasBoxOnCell(const Cell& cell) const { return HasMechanicOnCell(cell.RowIdx, cell.ColIdx, Box); }
bool GridCtrl::HasFlowerOnCell(const Cell& cell) const { return HasMechanicOnCell(cell.RowIdx, cell.ColIdx, Flower); }

bool GridCtrl::IsCellEmptyForAllLayers(int row, int col) const {
  // The cell must be on the board: unlike the layer lookups, this throws for one outside.
  return GridCells.at(row).at(col)->CellValue() == 0 && GetAllMechanicsForPosition(row, col).empty();
}

std::vector<MechanicBlockTypes> GridCtrl::GetAllMechanicsForPosition(int row, int col) const {
  std::vector<MechanicBlockTypes> mechanics;
  for (const auto& [mechanic, cells] : layers_)
    if (HasMechanicOnCell(row, col, mechanic)) mechanics.push_back(mechanic);
  return mechanics;
}

// Counts the zero bits of the filled mask, which needs one bit per cell and none to spare: with 64
// cells and 20 filled, 44.
int GridCtrl::GetOpenSlotsCount() const { return std::popcount(~FilledCells(GetGridCellData())); }

GridTileUiCtrl* GridCtrl::GetGridTileUiCtrlForPosition(int row, int col) const {
  return IsValidCell(row, col) ? GridCells[row][col].Get() : nullptr;
}

GridCtrl::Tiles GridCtrl::GetRowTileUiCtrls(int row) const {
  return IsValidCell(row, 0) ? Tiles(GridCells[row].begin(), GridCells[row].end()) : Tiles();
}

GridCtrl::Tiles GridCtrl::GetColumnTileUiCtrls(int col) const {
  Tiles tiles;
  if (IsValidCell(0, col))
    for (const auto& row : GridCells) tiles.push_back(row[col]);
  return tiles;
}

Vec2 GridCtrl::GetAverageAnchoredPositionForCells(std::span<const Cell> cells) const {
  Vec2 sum{};
  for (const Cell& cell : cells) sum += GridCells.at(cell.RowIdx).at(cell.ColIdx)->GetUiRect().position;
  // No cells give the zero vector instead of a division by 0.
  return cells.empty() ? sum : sum / static_cast<float>(cells.size());
}

bool GridCtrl::CurtainsBlockLineClears() { return CurrentConfig<MechanicsConfig>()->curtainsBlockLineClears; }

bool GridCtrl::CellCanBeCleared(int row, int col) const {
  const GridTileUiCtrl* tile = GetGridTileUiCtrlForPosition(row, col);
  if (!tile) return false;
  // A curtain decides alone, whatever lies under it.
  if (tile->IsCoveredByCurtain) return !CurtainsBlockLineClears();
  // Checked before the tile's value, since a mechanic can fill a cell whose own value is 0, such
  // as a box with nothing beneath.
  for (const MechanicBlockTypes mechanic : MechanicsConstants::ContributesToLineClears)
    if (HasMechanicOnCell(row, col, mechanic)) return true;
  return tile->CellValue() != 0;
}

bool GridCtrl::IsValidLineClear(bool isRow, int index, bool isPreview) const {
  for (int i = 0; i < kBoardSize; ++i) {
    const int row = isRow ? index : i, col = isRow ? i : index;
    const GridTileUiCtrl* tile = GetGridTileUiCtrlForPosition(row, col);
    // In a preview, a cell that holds a temporary value counts as filled.
    if (!CellCanBeCleared(row, col) && !(isPreview && tile && tile->CellTempValue != 0)) return false;
  }
  return true;
}

void GridCtrl::FindFilledLines(bool isPreview) {
  FilledRows.clear();
  FilledCols.clear();
  for (int i = 0; i < kBoardSize; ++i) {
    if (IsValidRowClear(i, isPreview)) FilledRows.push_back(i);
    if (IsValidColClear(i, isPreview)) FilledCols.push_back(i);
  }
}

GridCtrl::Tiles GridCtrl::TilesOfFilledLines() const {
  // A cell where a full row and a full column cross is listed twice: on an 8 by 8 board one of
  // each gives 16 entries for 15 cells.
  Tiles tiles;
  for (const int row : FilledRows) tiles.insert(tiles.end(), GridCells[row].begin(), GridCells[row].end());
  for (const int col : FilledCols)
    for (const auto& row : GridCells) tiles.push_back(row[col]);
  return tiles;
}

void GridCtrl::EvalCellValues() {
  FindFilledLines(false);
  // Done before anything is cleared, while the tiles still hold the values to be collected.
  OfferFilledLinesToCollectors();

  // A copy, as a listener may change the current shape.
  std::optional<IData> current = currentIData_;
  IData* shape = current ? &*current : nullptr;
  const int blocks = shape && shape->ShapeData ? shape->ShapeData->NumberOfBlocks() : 0;
  // With neither a line nor a shape, the streak below is left untouched.
  const int rows = FilledRows.size(), cols = FilledCols.size(), lines = rows + cols;

  // The streak goes by the count of clearing moves before this one.
  const bool streakRose = (lines > 0 || shape) && StreakState::OnShapePlaced(lines > 0);
  // The round counts lines but the streak counts moves: one row and two columns cleared together
  // add 3 here and 1 below.
  GameStats::Get().CurrentRound.lineClears += lines;
  GameStates::Get().MovesContributingToStreakCount += lines > 0;
  GameStates::Get().LineClearsLastMove = lines;

  // Both lists were found beforehand, so a column still clears after a row has emptied the cell
  // they share.
  ClearFilledLines(true);
  ClearFilledLines(false);

  // Read only after both passes, in which the mechanics have been checked for each line.
  int multiplier = mechanics_->multiplierMechanic.TotalMultiplierValue();
  if (lines > 0)
    multiplier = HandleBoardClear(multiplier);
  else
    BoardClearState::ClearBoardClearedState();

  ScoreState::IncScore(blocks, rows, cols, streakRose, shape, multiplier);
  GameEvents::Get().PostGridEval.Raise(shape);
}

void GridCtrl::OfferFilledLinesToCollectors() {
  mechanics_->Clear();
  for (const auto& tile : TilesOfFilledLines()) {
    mechanics_->AddCellToList({tile->RowIdx, tile->ColIdx, tile->CellValue()});
    // A boxed cell is offered a second time with the box's value, as the tile holds only what is
    // beneath.
    if (const int box = tile->GetMechanicCellValue(Box); box > 0)
      mechanics_->AddCellToList({tile->RowIdx, tile->ColIdx, box});
  }
}

void GridCtrl::ClearFilledLines(bool rows) {
  // Loops over a copy, as another line search during the clearing would overwrite the list.
  for (const int line : std::vector(rows ? FilledRows : FilledCols)) {
    // Picked once when none is set, then kept, so the lines that follow share it.
    if (lineClearColour_ == ShapeColor::None) lineClearColour_ = NewLineColour();
    mechanics_->LineClearColor = lineClearColour_;
    // The mechanics are checked while the line is still full; the tiles are cleared with the
    // amount they return.
    const int amount = mechanics_->CheckMechanicsForLine(rows, line);
    const Tiles tiles = rows ? GetRowTileUiCtrls(line) : GetColumnTileUiCtrls(line);
    for (const auto& tile : tiles) tile->Clear(amount);
    (rows ? GameEvents::Get().RowCleared : GameEvents::Get().ColumnCleared).Raise(tiles, lineClearColour_);
  }
}

int GridCtrl::HandleBoardClear(int multiplier) {
  if (GridEventsCtrl* events = GridEventsCtrl::Instance()) events->cellsClearedEvent.Raise();
  // The state must be set from the present board first, as the bonus on the next line is read from
  // it.
  BoardClearState::SetBoardClearedState(GetBoardAndLayersData());
  const int bonus = BoardClearState::BoardWasCleared() ? BoardClearState::BoardClearMultiplierValue() : 0;
  if (IsBoardEmpty()) {
    ++GameStats::Get().CurrentRound.fullBoardClears;
    StreakState::OnBoardCleared();
  }
  // 0 stands for no multiplier, so it must not be multiplied in: 0 and 5 give 5, 3 and 0 give 3, 3
  // and 5 give 15.
  return multiplier == 0 ? bonus : bonus == 0 ? multiplier : multiplier * bonus;
}

Routine GridCtrl::EvaluateBoardUntilNoClears(std::vector<std::string> excludedKeys, float delayBefore,
                                             float delayBetween) {
  co_await Seconds(delayBefore);
  while (true) {
    // Runs at least once, even with no full line, so that a move without a clear is scored too.
    EvalCellValues();
    for (const Mechanic* mechanic : AllMechanics())
      if (mechanic->afterBoardEvaluation) mechanic->afterBoardEvaluation();
    const double evaluatedAt = Time::Get().real;
    co_await While([&] { return DynamicGridElementState::DynamicElementsUpdatingWithExclusion(excludedKeys); });
    // Searched again after the wait, because elements that moved meanwhile may have completed a
    // line.
    FindFilledLines(false);
    if (!HasFilledAxes()) co_return;
    // At least a frame, or a line that never empties would stop the game.
    co_await RealSeconds(evaluatedAt + delayBetween - Time::Get().real);
  }
}

void GridCtrl::PreviewRowColFills(ShapeColor colour) {
  FindFilledLines(true);
  if (!HasFilledAxes()) return WithdrawLineClearPreview(colour);

  for (const auto& tile : TilesOfFilledLines()) {
    // These values count as filled in the next preview, so ClearPreviewTempCells has to run before
    // another position is tried.
    tile->CellTempValue = static_cast<int>(colour);
    tile->Preview();
  }
  // The tiles are repainted on each call, but listeners hear only of a new set of lines; a change
  // of colour alone raises nothing.
  if (lineClearPreviewIsActive_ && FilledRows == previousFilledRows_ && FilledCols == previousFilledCols_) return;
  lineClearPreviewIsActive_ = true;
  previousFilledRows_ = FilledRows;
  previousFilledCols_ = FilledCols;
  BoardClearEvents::Get().LineClearPreviewUpdated.Raise(colour, true);
}

void GridCtrl::WithdrawLineClearPreview(ShapeColor colour) {
  // The exchange lets the withdrawal be raised once per active preview; further calls are silent.
  if (std::exchange(lineClearPreviewIsActive_, false))
    BoardClearEvents::Get().LineClearPreviewUpdated.Raise(colour, false);
}

void GridCtrl::ClearPreviewTempCells() {
  for (const auto& row : GridCells) {
    for (const auto& tile : row) {
      if (!tile) continue;
      // Only the tiles are reset. The active flag stays, so the next preview can tell whether its
      // lines have changed.
      tile->CellTempValue = 0;
      tile->ClearHover();
      tile->RefreshCellImage();
    }
  }
}

GridTileUiCtrl* GetGridTileUiFromCellQry::Execute(const Cell& cell) {
  const GridCtrl* grid = Scenes::Get().Find<GridCtrl>();
  // Null both without a board in the scene and for a cell off it.
  return grid ? grid->GetGridTileUiCtrlForPosition(cell.RowIdx, cell.ColIdx) : nullptr;
}

}  // namespace Kestrel
