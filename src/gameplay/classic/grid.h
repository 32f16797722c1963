// The classic 8x8 board: 64 tiles, whose values are the base grid, and a table of mechanic layers. It takes placed
// blocks, previews and clears full lines, and drives the streak, the board clear and the score. Row 0 is the top one.
// A layer that the table lacks reads as 0 and ignores writes.
#pragma once

#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/classic/shape_data.h"
#include "prelude.h"
#include "shared/palefern/singletons.h"

namespace Kestrel {

class GridMechanicsCtrl;

// Where the scene's effects hear of a move.
class GridEventsCtrl : public Palefern::SceneComponentInstance<GridEventsCtrl> {
 public:
  // The placed cells, the shape and its view: after the blocks are written, and before lines are cleared.
  Event<const std::vector<Cell>&, IData&, Node&> shapeDroppedEvent;
  Event<> cellsClearedEvent;
};

class GridCtrl : public Palefern::BaseUiRectCtrl {
 public:
  using Tiles = std::vector<Handle<GridTileUiCtrl>>;
  using TileGrid = std::array<std::array<Handle<GridTileUiCtrl>, kBoardSize>, kBoardSize>;
  using Layers = MechanicMap<std::vector<int>>;

  GridCtrl();
  ~GridCtrl() override;

  Template tileTemplate, Tile2XTemplate;
  Vec2 startOffset{-4, 3};  // Of the first tile, in tiles.

  TileGrid GridCells;                       // [row][column]
  std::vector<int> FilledRows, FilledCols;  // Of the last evaluation or preview.

  // Replaces all children with new tiles.
  void GenerateGrid();

  // A board or a layer that does not have 64 cells is logged and rejected.
  void SetGridData(const GridDataModel& model);
  void SetGridData(std::span<const int> cells, bool modified);
  void SetGridDataLayers(Layers layers);
  // Writes a placed value into the base grid and the layers that it belongs to, without evaluating.
  void SetCellValueOnly(int row, int col, int value);
  void SetCellValueForMechanicType(MechanicBlockTypes mechanic, int row, int col, int value);
  // The shape being dragged, or null. The grid keeps a copy, which outlives the shape's view.
  void SetCurrentIData(const IData* shape);

  BoardGrid GetGridCellData() const;
  std::vector<int> GetGridDataAsBuffer() const { return FlattenGrid(GetGridCellData()); }
  const Layers& GetGridDataLayers() const { return layers_; }
  MechanicMap<BoardGrid> GetGridDataLayersAsMulti() const;
  BoardAndLayersData GetBoardAndLayersData() const { return {GetGridCellData(), GetGridDataLayersAsMulti()}; }
  // The base grid, as the mechanic None, and then the layers by their number.
  CellValueIterator GetCellValueIterator() const;
  const std::vector<int>* GetGridDataLayerForMechanic(MechanicBlockTypes kind) const { return layers_.Find(kind); }
  int GetValueOfCellForMechanicType(MechanicBlockTypes mechanic, int row, int col) const;
  bool HasLayerForMechanic(MechanicBlockTypes mechanic) const { return layers_.Find(mechanic); }
  bool HasMechanicOnCell(int row, int col, MechanicBlockTypes mechanic) const;
  bool HasBoxOnCell(const Cell& cell) const;
  bool HasFlowerOnCell(const Cell& cell) const;
  bool IsCellEmptyForAllLayers(int row, int col) const;
  std::vector<MechanicBlockTypes> GetAllMechanicsForPosition(int row, int col) const;
  bool IsBoardEmpty() const { return GetOpenSlotsCount() == kBoardCells; }
  int GetOpenSlotsCount() const;

  static bool IsValidCell(int row, int col) { return BoardUtils::IsPositionInGrid(row, col); }
  // Null, or no tiles, outside the board.
  GridTileUiCtrl* GetGridTileUiCtrlForPosition(int row, int col) const;
  Tiles GetRowTileUiCtrls(int row) const;
  Tiles GetColumnTileUiCtrls(int col) const;
  Vec2 GetAverageAnchoredPositionForCells(std::span<const Cell> cells) const;

  // Clears the full lines and scores the move.
  void EvalCellValues();
  // Evaluates at least once, and again for as long as what moves on the board, but for `excludedKeys`, fills lines.
  Routine EvaluateBoardUntilNoClears(std::vector<std::string> excludedKeys, float delayBefore, float delayBetween);
  bool HasFilledAxes() const { return !FilledRows.empty() || !FilledCols.empty(); }
  bool CellCanBeCleared(int row, int col) const;
  // In a preview, the cells under the dragged shape count as filled.
  bool IsValidRowClear(int row, bool isPreview) const { return IsValidLineClear(true, row, isPreview); }
  bool IsValidColClear(int col, bool isPreview) const { return IsValidLineClear(false, col, isPreview); }
  static bool CurtainsBlockLineClears();

  // Comes after the dragged shape's hover has been put on its tiles.
  void PreviewRowColFills(ShapeColor colour);
  // Takes the hovers and previews off the tiles.
  void ClearPreviewTempCells();
  // Withdraws the announcement of a line-clear preview.
  void ClearAllHover() { WithdrawLineClearPreview(ShapeColor::None); }

 private:
  void OnCreate() override;
  bool IsValidLineClear(bool isRow, int index, bool isPreview) const;
  void FindFilledLines(bool isPreview);
  // Rows first; a tile where two lines cross comes twice.
  Tiles TilesOfFilledLines() const;
  void OfferFilledLinesToCollectors();
  void ClearFilledLines(bool rows);
  // Gives the score multiplier with the bonus of a cleared board.
  int HandleBoardClear(int multiplier);
  void WithdrawLineClearPreview(ShapeColor colour);

  Layers layers_;
  std::optional<IData> currentIData_;
  std::vector<int> previousFilledRows_, previousFilledCols_;
  bool lineClearPreviewIsActive_ = false;
  std::unique_ptr<GridMechanicsCtrl> mechanics_;
  ShapeColor lineClearColour_ = ShapeColor::Open;
};

struct GetGridTileUiFromCellQry {
  // Null in a scene without a classic grid.
  static GridTileUiCtrl* Execute(const Cell& cell);
};

}  // namespace Kestrel
