#include "gameplay/classic/placement.h"

#include "gameplay/core/game_states.h"
#include "gameplay/core/mechanic.h"

namespace Kestrel {
namespace {

using Layers = MechanicMap<BoardGrid>;
using enum MechanicBlockTypes;

using LayerList = std::vector<MechanicBlockTypes>;

// The mechanics' layers in play, sorted once by what the search asks of them.
struct LayerRules {
  LayerList followed, closed, fillsLines, hidesLines, falls, holdsFaller, stopsFall{Normal};
  std::vector<std::pair<MechanicBlockTypes, CellHit (*)(int&, bool)>> hits;  // In the order in which they take them.

  LayerRules() {
    for (const Mechanic* mechanic : MechanicsInHitOrder())
      for (const LayerInPlay& layer : mechanic->inPlay) {
        for (const auto& [wanted, list] :
             std::initializer_list<std::pair<bool, LayerList*>>{{layer.followed, &followed},
                                                                {layer.closed, &closed},
                                                                {layer.fillsLines, &fillsLines},
                                                                {layer.hidesLines, &hidesLines},
                                                                {layer.falls, &falls},
                                                                {layer.holdsFaller, &holdsFaller},
                                                                {layer.stopsFall, &stopsFall}})
          if (wanted) list->push_back(layer.layer);
        if (layer.hit) hits.emplace_back(layer.layer, layer.hit);
      }
  }
};

const LayerRules& Rules() {
  static const LayerRules rules;
  return rules;
}

BoardMask LayerCells(const Layers& layers, const LayerList& kinds) {
  BoardMask cells = 0;
  for (const MechanicBlockTypes kind : kinds)
    if (const BoardGrid* layer = layers.Find(kind)) cells |= FilledCells(*layer);
  return cells;
}

// Whether a cell of a cleared line stays as it is, because a mechanic on it takes the hit.
bool TakesTheHit(BoardMask& filled, Layers& layers, int row, int col) {
  const bool wasFilled = filled & CellMask(row, col);
  bool stays = false;
  for (const auto& [kind, hit] : Rules().hits) {
    BoardGrid* layer = layers.Find(kind);
    if (!layer || (*layer)[row][col] <= 0) continue;
    const CellHit result = hit((*layer)[row][col], wasFilled);
    if (result.shields) return true;
    if (result.keepsBlock) filled |= CellMask(row, col);
    stays |= result.stays;
  }
  return stays;
}

void ClearLine(BoardMask line, BoardMask& filled, Layers* layers) {
  if (!layers) {
    filled &= ~line;
    return;
  }
  ForEachCell(line, [&](int row, int col) {
    if (!TakesTheHit(filled, *layers, row, col)) filled &= ~CellMask(row, col);
  });
}

// One pass of gravity over a falling layer of the placement's grid; false when nothing changed.
bool DropOnce(ShapePlaceableGroup& placement, Layers& layers, MechanicBlockTypes kind) {
  const LayerRules& rules = Rules();
  BoardGrid& fallers = layers.at(kind);
  BoardMask& filled = placement.gridData;
  const BoardMask loose = FilledCells(fallers) & ~LayerCells(layers, rules.holdsFaller);
  const BoardMask leaving = loose & RowMask(7);
  ForEachCell(leaving, [&](int row, int col) { fallers[row][col] = 0; });
  filled &= ~leaving;

  const BoardMask falling = loose & MovedUp(~LayerCells(layers, rules.stopsFall));
  if (!falling) return leaving;
  ForEachCell(falling, [&](int row, int col) { fallers[row + 1][col] = std::exchange(fallers[row][col], 0); });
  filled = (filled & ~falling & ~MovedDown(falling)) | MovedDown(filled & falling);

  for (int row = kBoardSize - 1; row >= 0; --row) {
    if (!Covers(filled | LayerCells(layers, rules.fillsLines), RowMask(row))) continue;
    ClearLine(RowMask(row), filled, &layers);
    ++placement.rowsThatCanBeCleared;
    ++placement.CellsThatCanCreateClears;
  }
  return true;
}

void HandleFalls(ShapePlaceableGroup& placement, WorkingBoard& board) {
  constexpr int kMostPasses = 51;
  const LayerRules& rules = Rules();
  if (!board.gridLayers || !LayerCells(*board.gridLayers, rules.falls)) return;
  const auto layers = std::make_shared<Layers>(*board.gridLayers);
  for (const MechanicBlockTypes kind : rules.falls)
    if (layers->Find(kind))
      for (int pass = 0; pass < kMostPasses && DropOnce(placement, *layers, kind);) ++pass;
  board.gridLayers = layers;
}

// The blocks land one by one and a line clears at once, so a row's clear can undo a column that a later block would
// have completed. A board without mechanics, the most frequent, takes a path of its own that reads no rules.
void SimulatePlainClears(ShapePlaceableGroup& placement, BoardMask filled) {
  ForEachCell(placement.Cells, [&](int row, int col) {
    filled |= CellMask(row, col);
    const bool rowFull = Covers(filled, RowMask(row)), columnFull = Covers(filled, ColumnMask(col));
    if (!rowFull && !columnFull) return;
    if (rowFull) filled &= ~RowMask(row);
    if (columnFull) filled &= ~ColumnMask(col);
    placement.rowsThatCanBeCleared += rowFull;
    placement.colsThatCanBeCleared += columnFull;
    ++placement.CellsThatCanCreateClears;
  });
  placement.gridData = filled;
}

[[gnu::noinline]] void SimulateLayeredClears(ShapePlaceableGroup& placement, WorkingBoard& board) {
  const LayerRules& rules = Rules();
  const auto layers = std::make_shared<Layers>(*board.gridLayers);
  const BoardMask hidden = LayerCells(*layers, rules.hidesLines);
  placement.gridLayers = layers;
  BoardMask& filled = placement.gridData = board.gridData;
  ForEachCell(placement.Cells, [&](int row, int col) {
    filled |= CellMask(row, col);
    const BoardMask counted = (filled | LayerCells(*layers, rules.fillsLines)) & ~hidden;
    const bool rowFull = Covers(counted, RowMask(row)), columnFull = Covers(counted, ColumnMask(col));
    if (!rowFull && !columnFull) return;
    if (rowFull) ClearLine(RowMask(row), filled, layers.get());
    if (columnFull) ClearLine(ColumnMask(col), filled, layers.get());
    placement.rowsThatCanBeCleared += rowFull;
    placement.colsThatCanBeCleared += columnFull;
    ++placement.CellsThatCanCreateClears;
    HandleFalls(placement, board);
  });
}

void SimulateClears(ShapePlaceableGroup& placement, WorkingBoard& board) {
  placement.CellsThatCanCreateClears = placement.rowsThatCanBeCleared = placement.colsThatCanBeCleared = 0;
  placement.gridData = placement.gridDataWithoutClears = board.gridData | placement.Cells;
  placement.gridLayers = board.gridLayers;
  if (!board.gridLayers) {
    if (FullLines(placement.gridData) & placement.Cells) SimulatePlainClears(placement, board.gridData);
    return;
  }
  if (FullLines(placement.gridData | LayerCells(*board.gridLayers, Rules().fillsLines)) & placement.Cells)
    SimulateLayeredClears(placement, board);
}

// A scan goes row by row from the corner's side, and along each row from the corner's end. That is the order of the
// bits once the board is mirrored so that the corner is cell 0, which flips three bits of each cell's index for a
// bottom corner (those of its row) and three for a right one (those of its column).
int CornerFlip(BoardStartingPositions corner) {
  using enum BoardStartingPositions;
  return (corner == BottomLeft || corner == BottomRight ? 0b111000 : 0) |
         (corner == TopRight || corner == BottomRight ? 0b000111 : 0);
}

// Each cell moved to its index with the bits of `flip` flipped, by swapping halves, quarters and so on.
constexpr BoardMask Flipped(BoardMask cells, int flip) {
  constexpr BoardMask kLowHalves[] = {0x5555555555555555, 0x3333333333333333, 0x0F0F0F0F0F0F0F0F,
                                      0x00FF00FF00FF00FF, 0x0000FFFF0000FFFF, 0x00000000FFFFFFFF};
  for (int bit = 0; bit < 6; ++bit)
    if (flip >> bit & 1) {
      const int shift = 1 << bit;
      cells = (cells >> shift & kLowHalves[bit]) | (cells & kLowHalves[bit]) << shift;
    }
  return cells;
}

// Lists a placement at each anchor in scan order. On a board without layers their clears are simulated on the way
// when `simulate` asks for it, since that needs no more than the placement's cells; a board with layers leaves that
// to SimulateClears.
void AppendPlacements(BoardMask shape, BoardMask anchors, const WorkingBoard& board, bool simulate,
                      std::vector<ShapePlaceableGroup>& placements) {
  if (!anchors) return;
  const int flip = CornerFlip(CalculateStartingPosition(GameStates::Get().BoardStartingPosition, board.gridData));
  const BoardMask filled = board.gridData;
  const bool plain = simulate && !board.gridLayers;
  placements.reserve(placements.size() + std::popcount(anchors));
  for (BoardMask order = Flipped(anchors, flip); order; order &= order - 1) {
    const int anchor = std::countr_zero(order) ^ flip;
    // Made in place: a placement is large, and thousands are listed for each bank.
    ShapePlaceableGroup& placement = placements.emplace_back();
    const BoardMask cells = placement.Cells = shape << anchor;
    placement.StartRow = anchor / kBoardSize;
    placement.StartCol = anchor % kBoardSize;
    if (!plain) continue;
    placement.gridData = placement.gridDataWithoutClears = filled | cells;
    if (FullLines(filled | cells) & cells) SimulatePlainClears(placement, filled);
  }
}

std::vector<ShapePlaceableGroup> SimulatedPlacements(BoardMask shape, BoardMask anchors, WorkingBoard& board) {
  std::vector<ShapePlaceableGroup> placements;
  AppendPlacements(shape, anchors, board, true, placements);
  if (board.gridLayers)
    for (ShapePlaceableGroup& placement : placements) SimulateClears(placement, board);
  return placements;
}

}  // namespace

WorkingBoard WorkingBoard::Of(const BoardAndLayersData& board) {
  const bool hasMechanics = LayerCells(board.gridLayers, Rules().followed);
  return {FilledCells(board.gridData), hasMechanics ? std::make_shared<Layers>(board.gridLayers) : nullptr};
}

BoardMask WorkingBoard::Open() const {
  return ~(gridData | (gridLayers ? LayerCells(*gridLayers, Rules().closed) : 0));
}

BoardStartingPositions CalculateStartingPosition(BoardStartingPositions position, BoardMask filled) {
  using enum BoardStartingPositions;
  if (position != MostPopulated && position != LeastPopulated) return position;
  constexpr BoardMask kQuadrant = 0x0F0F0F0F;
  const int tl = std::popcount(filled & kQuadrant), tr = std::popcount(filled & kQuadrant << 4);
  const int bl = std::popcount(filled & kQuadrant << 32), br = std::popcount(filled & kQuadrant << 36);

  if (tl > std::max({tr, bl, br})) return TopLeft;
  if (tr > std::max({tl, bl, br})) return TopRight;
  if (bl > std::max({tl, tr, br})) return BottomLeft;
  if (br > std::max({tl, tr, bl})) return BottomRight;
  // Two or more quadrants share the lead.
  if (tl > tr || std::min(bl, br) < tl) return TopLeft;
  if (bl > std::min({tl, tr, br})) return BottomLeft;
  return br > std::min({tl, tr, bl}) ? BottomRight : TopLeft;
}

std::vector<ShapePlaceableGroup> FindPlacements(BoardMask shape, WorkingBoard& board) {
  return SimulatedPlacements(shape, Anchors(shape, board.Open()), board);
}

std::vector<ShapePlaceableGroup> FindClearingPlacements(BoardMask shape, WorkingBoard board) {
  const BoardMask open = board.Open();
  BoardMask anchors = 0;
  ForEachCell(Anchors(shape, open), [&](int row, int col) {
    const BoardMask cells = shape << (row * kBoardSize + col);
    if (FullLines(~open | cells) & cells) anchors |= CellMask(row, col);
  });
  std::vector<ShapePlaceableGroup> placements = SimulatedPlacements(shape, anchors, board);
  // A curtain closes a cell without filling its line.
  std::erase_if(placements, [](const ShapePlaceableGroup& placement) { return !placement.CanCreateClear(); });
  return placements;
}

namespace {

// A bank asks about each shape on the same board several times over. Without layers the placements depend on
// nothing else than these, and finding them leaves the board as it is, so the placements found last can be taken again.
std::optional<PlacementsFoundOn> PlainBoard(BoardMask blocks, const WorkingBoard& board, bool simulated) {
  if (board.gridLayers) return std::nullopt;
  return PlacementsFoundOn{.blocks = blocks,
                           .board = board.gridData,
                           .corner = static_cast<int>(GameStates::Get().BoardStartingPosition),
                           .simulated = simulated};
}

}  // namespace

bool CanShapeBePlacedUtil::Execute(ShapeData& shape, WorkingBoard& board, bool clearShapePlaceableGroups) {
  std::vector<ShapePlaceableGroup>& placements = shape.ShapePlaceableGroups;
  ++shape.CanShapeBePlacedChecks;
  const BoardMask blocks = ShapeMask(shape);
  const bool simulated = GameStates::Get().IsSelectingShapes;
  const std::optional<PlacementsFoundOn> plain = PlainBoard(blocks, board, simulated);
  if (clearShapePlaceableGroups && plain && shape.placementsFoundOn == plain) {
    shape.PossiblePlacementLocations = placements.size();
    return !placements.empty();
  }
  if (clearShapePlaceableGroups) placements.clear();
  const std::size_t known = placements.size();
  // The placements kept from before are simulated again on this board, in their order before the new ones.
  AppendPlacements(blocks, Anchors(blocks, board.Open()), board, simulated && known == 0, placements);
  if (simulated && (known > 0 || board.gridLayers))
    for (ShapePlaceableGroup& placement : placements) SimulateClears(placement, board);
  shape.PossiblePlacementLocations = placements.size();
  shape.placementsFoundOn = clearShapePlaceableGroups ? plain : std::nullopt;
  shape.placementsRatedOn.reset();
  return placements.size() > known;
}

bool CanShapeBePlacedUtil::Execute(ShapeData& shape, const BoardAndLayersData& board, bool clearShapePlaceableGroups) {
  WorkingBoard working = WorkingBoard::Of(board);
  return Execute(shape, working, clearShapePlaceableGroups);
}

namespace {

// The ratings of the placements are the same as long as the placements, the board and these rules are.
PlacementsRatedOn RatingRules(const WorkingBoard& board) {
  const GameStates& states = GameStates::Get();
  return {.board = board.gridData,
          .ignoreSameCells = states.PerfectFitIgnoreSameCellsCalculations,
          .minimumFit = states.MinimumPerfectFitPercentage,
          .minimumFilled = states.MinimumCellsFilledPercentage};
}

// The shares of a number of neighbours, divided once for each part. A shape's placements all have the same number of
// neighbours, since those off the board are counted by its blocks on the edges, so a shape divides once for each
// share that it can have rather than three times for each placement.
class Shares {
 public:
  float Of(int part, int whole) {
    if (whole != whole_) {
      whole_ = whole;
      for (int i = 0; i <= whole; ++i) shares_[i] = static_cast<float>(i) / static_cast<float>(whole);
    }
    return shares_[part];
  }

 private:
  int whole_ = -1;
  // Up to four neighbours for each block.
  std::array<float, 4 * kBoardSize * kBoardSize + 1> shares_;
};

// Ten times the share of the neighbours that are edge or filled; 0 when that is no perfect fit.
float CalculateMatchingEdges(ShapePlaceableGroup& placement, const PlacementsRatedOn& rules, Shares& shares) {
  const BoardMask cells = placement.Cells, filled = rules.board;
  PerfectFitDataModel& fit = placement.PerfectFitDataModel = {};

  const BoardMask sides[] = {MovedUp(cells) & ~cells, MovedRight(cells) & ~cells, MovedDown(cells) & ~cells,
                             MovedLeft(cells) & ~cells};
  if (rules.ignoreSameCells) {
    // Despite its name, this switch counts a neighbour once for each block that it touches.
    for (const BoardMask side : sides) {
      fit.CellsFilledCount += std::popcount(side & filled);
      fit.CellsOpenCount += std::popcount(side & ~filled);
    }
  } else {
    const BoardMask neighbours = sides[0] | sides[1] | sides[2] | sides[3];
    fit.CellsFilledCount = std::popcount(neighbours & filled);
    fit.CellsOpenCount = std::popcount(neighbours & ~filled);
  }
  fit.CellsOnEdgesCount =
      std::popcount(cells & (RowMask(0) | RowMask(7))) + std::popcount(cells & (ColumnMask(0) | ColumnMask(7)));
  fit.SumOfEdgedCellsAndFiled = fit.CellsOnEdgesCount + fit.CellsFilledCount;
  fit.CellsToCheckCount = fit.SumOfEdgedCellsAndFiled + fit.CellsOpenCount;

  const int count = fit.CellsToCheckCount;
  fit.CellsOnEdgesPercentage = shares.Of(fit.CellsOnEdgesCount, count);
  fit.CellsFilledPercentage = shares.Of(fit.CellsFilledCount, count);
  fit.PerfectFitPercentage = shares.Of(fit.SumOfEdgedCellsAndFiled, count);
  fit.IsPerfectFit = fit.PerfectFitPercentage >= rules.minimumFit && fit.CellsFilledPercentage >= rules.minimumFilled;
  return fit.IsPerfectFit ? fit.PerfectFitPercentage *= 10 : 0;
}

}  // namespace

void PerfectFitUtil::CalculatePrefectFit(ShapeData& shape, const WorkingBoard& board) {
  if (!GameStates::Get().CanPerfectFit && !OverrideStates::Get().ForcePerfectFit) return;
  std::vector<ShapePlaceableGroup>& placements = shape.ShapePlaceableGroups;
  const PlacementsRatedOn rules = RatingRules(board);
  if (shape.placementsRatedOn != rules) {
    shape.placementsRatedOn = rules;
    shape.bestRating = std::numeric_limits<float>::lowest();
    Shares shares;
    for (std::size_t i = 0; i < placements.size(); ++i)
      if (const float rating = CalculateMatchingEdges(placements[i], rules, shares); rating > shape.bestRating) {
        shape.bestRating = rating;
        shape.bestRated = i;
      }
  }
  // As a look at each rating in turn would: the best replaces what the shape holds unless it is no better.
  if (placements.empty() || shape.bestRating <= shape.PerfectFitMod) return;
  shape.PerfectFitMod = shape.bestRating;
  shape.PerfectFitStartRowIdx = placements[shape.bestRated].StartRow;
  shape.PerfectFitStartColIdx = placements[shape.bestRated].StartCol;
}

PlaceableClearableShapeDataModel GetShapesWithClearableCellsQry::Execute(const ShapeList& orderedPlaceableShapes,
                                                                         WorkingBoard& board) {
  PlaceableClearableShapeDataModel summary;
  for (const auto& shape : orderedPlaceableShapes) {
    if (shape->InBankMod < 0 || shape->DidUseRotatedShape) continue;
    const bool fits = CanShapeBePlacedUtil::Execute(*shape, board);
    PerfectFitUtil::CalculatePrefectFit(*shape, board);
    if (!fits) continue;
    summary.CurrentPlaceableShapes.push_back(shape);

    ShapeWithClearableCells clears{shape->name};
    for (const ShapePlaceableGroup& placement : shape->ShapePlaceableGroups) {
      clears.totalCellsThatCanCreateClears += placement.CellsThatCanCreateClears;
      clears.howManyRowsCanThisClear += placement.rowsThatCanBeCleared;
      clears.howManyColsCanThisClear += placement.colsThatCanBeCleared;
    }
    clears.howManyRowsAndColsCanThisClear = clears.howManyRowsCanThisClear + clears.howManyColsCanThisClear;
    if (clears.totalCellsThatCanCreateClears > 0) summary.ShapesWithClearableCells.try_emplace(shape->name, clears);
  }
  return summary;
}

}  // namespace Kestrel
