/*
 * Computes the shuffled board on a working copy and returns it with the list of moved cells. First
 * the line cleaner fills whole lines with blocks, then PlaceShapes opens empty spaces that fit
 * shapes from the bank, and both freeze the cells they settle. What is still movable is permuted
 * at random, and an optional last stage opens space around isolated empty cells. Each stage
 * respects the cells frozen before it, so the order of the stages matters.
 */
#include "gameplay/powerups/board/shuffle_result.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/draggable_shape.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "shared/palefern/random_utils.h"

namespace Kestrel {

namespace {

using Palefern::ArrayUtils::ShuffleUsingFisherYates;

constexpr int kIsolatedCellPasses = 5;

std::shared_ptr<ShufflePowerupConfig> ShuffleConfig() {
  return GetPowerupFromIdQry::Execute<ShufflePowerupConfig>(PowerupsConstants::PowerupShuffle);
}

// The member pointer selects which probability list to draw from. A missing or disabled config
// gives -1, which the line and shape stages treat like 0: they do nothing.
int DrawAmount(const ShufflePowerupConfig* config,
               const std::vector<IntProbabilityContainer> ShufflePowerupConfig::* list, Random& random) {
  if (!config || !config->enabled) return -1;
  return ProbabilityContainerExt::GetRandomIntAmount(config->*list, random);
}

std::optional<std::vector<MechanicBlockTypes>> Mechanics(const ShufflePowerupConfig* config,
                                                         const std::vector<std::string> ShufflePowerupConfig::* list) {
  if (!config || !config->enabled || (config->*list).empty()) return std::nullopt;
  return GetMechanicBlockTypeFromStringQry::Execute(config->*list);
}

int PopAt(std::vector<int>& candidates, int index) {
  const int line = candidates.at(index);
  candidates.erase(candidates.begin() + index);
  return line;
}

void FillSequential(std::vector<int>& list, int count) {
  list.clear();
  for (int i = 0; i < count; ++i) list.push_back(i);
}

// The shape's block cells, as offsets (row, column) from its top-left cell.
std::vector<Vec2i> BlockOffsets(const IData& shape) {
  // The data lies row by row, so in a shape with 3 columns index 4 is the cell at (1, 1).
  std::vector<Vec2i> offsets;
  for (int i = 0; i < shape.Rows; ++i)
    for (int j = 0; j < shape.Cols; ++j)
      if (shape.Data.at(i * shape.Cols + j) >= 1) offsets.push_back({i, j});
  return offsets;
}

void SwapForEmpty(ModifiableBoardDataModel& model, const PlaceableShapeBlockDataContainer& placeable) {
  const IData& shape = *placeable.shape;
  Log::Info("[Shuffle] [PlaceShape] Start SwapForEmpty; Shape: {}", shape.ShapeData->name);
  const Vec2i start = placeable.selectedPlacementPosition;
  for (int i = 0; i < shape.Rows; ++i) {
    for (int j = 0; j < shape.Cols; ++j) {
      // Tested before each cell, because every successful insertion freezes one movable empty
      // cell. Running out ends the shape early, and the cells settled so far stay frozen.
      if (!model.GetMovableEmptyCell()) {
        Log::Error("There are no empty cells available to swap for this shape placement.");
        return;
      }
      const Vec2i at = start + Vec2i{i, j};
      // Start and offset are never negative, so only the upper bounds need a test.
      if (shape.Data.at(i * shape.Cols + j) >= 1 && at.x < kBoardSize && at.y < kBoardSize)
        PowerupModifyBoardUtils::InsertEmptyCellIntoPosition(model, at);
    }
  }
}

}  // namespace

int Shuffle::GetAmountOfLineClearsAfterShuffleQry::Execute(const ShufflePowerupConfig* config, Random& random) {
  return DrawAmount(config, &ShufflePowerupConfig::amountOfLineClearsAfterShuffleProbabilities, random);
}

int Shuffle::GetAmountOfShapesCanBePlacedAfterShuffleQry::Execute(const ShufflePowerupConfig* config, Random& random) {
  return DrawAmount(config, &ShufflePowerupConfig::amountOfShapesPlaceableAfterShuffleProbabilities, random);
}

std::optional<std::vector<MechanicBlockTypes>> Shuffle::GetImmovableMechanicsQry::Execute(
    const ShufflePowerupConfig* config) {
  return Mechanics(config, &ShufflePowerupConfig::immovableMechanics);
}

std::optional<std::vector<MechanicBlockTypes>> Shuffle::GetShuffleRepositionMechanicsQry::Execute() {
  return Mechanics(ShuffleConfig().get(), &ShufflePowerupConfig::mechanicsToReposition);
}

LineType LineSelector::GetLineType(int availableRows, int availableColumns, int movableBlocks) const {
  // A row takes as many blocks as there are columns, and a column as many as there are rows. With
  // 8 columns, 7 movable blocks rule out a row.
  const bool row = availableRows > 0 && movableBlocks >= config_.gridDimension.Columns;
  const bool column = availableColumns > 0 && movableBlocks >= config_.gridDimension.Rows;
  if (!column) return row ? LineType::Row : LineType::None;
  if (!row) return LineType::Column;
  return IsColumnByRandom() ? LineType::Column : LineType::Row;
}

LineCleaner::LineCleaner(LineCleanerConfig config) : config_(config), lineSelector_(config, columnSelectRandom_) {
  grid_.rows.reserve(10);
  grid_.columns.reserve(10);
}

void LineCleaner::Execute(ModifiableBoardDataModel& model, int lines) {
  if (lines <= 0) return;
  // The cleaner keeps its lists between calls, so they are rebuilt before use.
  FillSequential(grid_.rows, config_.gridDimension.Rows);
  FillSequential(grid_.columns, config_.gridDimension.Columns);
  // A line through an immovable position cannot be filled at will and is dropped: (2, 5) removes
  // row 2 and column 5.
  for (const Vec2i at : model.immovableCells) {
    std::erase(grid_.rows, at.x);
    std::erase(grid_.columns, at.y);
  }
  for (int i = 0; i < lines; ++i) {
    // Counted anew for each line, since the one before froze blocks. On an 8 by 8 grid with 20
    // movable blocks, a row takes 8 and leaves 12; a column then takes 7, as its crossing with the
    // row is already filled, and the remaining 5 are too few for a third line.
    const int pool = model.GetAllMovableNonEmptyCellsCount();
    const LineType type =
        lineSelector_.GetLineType(static_cast<int>(grid_.rows.size()), static_cast<int>(grid_.columns.size()), pool);
    if (type == LineType::None) return;
    CleanLine(model, type, type == LineType::Row ? grid_.rows : grid_.columns);
  }
}

void LineCleaner::CleanLine(ModifiableBoardDataModel& model, LineType type, std::vector<int>& candidates) {
  // Taking the line out of the candidates keeps it from being chosen twice. GetLineType has
  // already ensured that the list is not empty. The index comes from the cleaner's own generator,
  // not from the Random given to the query.
  const int line = PopAt(candidates, lineIndexRandom_.Next(static_cast<int>(candidates.size())));
  const int length = type == LineType::Row ? config_.gridDimension.Columns : config_.gridDimension.Rows;
  int pool = model.GetAllMovableNonEmptyCellsCount();
  for (int i = 0; pool > 0 && i < length; ++i) {
    const Vec2i at = type == LineType::Row ? Vec2i{line, i} : Vec2i{i, line};
    // A refused position, such as the crossing with a line filled earlier, uses up no block.
    if (PowerupModifyBoardUtils::TryInsertNonEmptyCell(model, at)) --pool;
  }
}

void LineCleanerSingleton::Execute(ModifiableBoardDataModel& model, int lines) {
  Static<LineCleaner>().Execute(model, lines);
}

std::vector<Vec2i> PlaceShapes::GetAllStartingPlaceablePositionsForShape(
    ModifiableBoardDataModel& model, const PlaceableShapeBlockDataContainer& shape) {
  const std::vector<Vec2i> offsets = BlockOffsets(*shape.shape);
  const BoardAndLayersData& board = model.boardAndLayersData;
  std::vector<Vec2i> starts;
  for (int r = 0; r < kBoardSize; ++r) {
    for (int c = 0; c < kBoardSize; ++c) {
      // Blocks already standing there do not matter, since SwapForEmpty exchanges them for empty
      // cells. The bounds are tested first, so the layer is not read off the board: a part 2
      // columns right of column 6 falls on column 8 and is rejected.
      const auto count = std::ranges::count_if(offsets, [&](Vec2i offset) {
        const Vec2i at = Vec2i{r, c} + offset;
        return at.x < kBoardSize && at.y < kBoardSize &&
               board.GetMechanicLayerValue(MechanicBlockTypes::Curtain, at.x, at.y) < 1 &&
               !model.IsImmovablePosition(at);
      });
      if (count == shape.blockParts) starts.push_back({r, c});
    }
  }
  return starts;
}

void PlaceShapes::Execute(ModifiableBoardDataModel& model, std::span<const IData* const> bank, int amount,
                          Random& random) {
  Log::Info("[Shuffle] [{}] amountOfShapesCanBePlacedAfterShuffle={}", "PlaceShape", amount);
  if (amount < 1 || bank.empty()) return;
  int empties = model.GetAllMovableEmptyCellsCount();

  std::vector<PlaceableShapeBlockDataContainer> list;
  for (const IData* shape : bank) {
    if (!shape || !shape->ShapeData) continue;
    const auto blocks = static_cast<int>(std::ranges::count_if(shape->Data, [](int v) { return v >= 1; }));
    list.push_back({shape, static_cast<int>(shape->Data.size()) - blocks, blocks});
  }
  int totalBlocks = 0;
  for (const auto& each : list) totalBlocks += each.blockParts;
  // With enough empty cells for the whole bank the choice is random; otherwise the smallest shapes
  // go first so that more of them fit.
  if (empties >= totalBlocks)
    ShuffleUsingFisherYates(list, random);
  else
    std::ranges::stable_sort(list, {}, &PlaceableShapeBlockDataContainer::blockParts);

  std::vector<PlaceableShapeBlockDataContainer> selected;
  for (const auto& each : list) {
    // Stopping is enough, because in the sorted list no later shape is smaller. With 10 empty
    // cells and shapes of 9, 3 and 4 blocks, the 3 and the 4 are taken, and the 9 exceeds the 3
    // cells left.
    if (each.blockParts > empties) break;
    selected.push_back(each);
    empties -= each.blockParts;
    if (std::ssize(selected) >= amount) break;
  }
  Log::Info("[Shuffle] [{}] Start PlaceShape; Selected shapes amount={}", "PlaceShape", selected.size());

  for (auto& each : selected) {
    // Searched again for each shape, because the previous one froze its cells; this keeps the
    // shapes from overlapping. A shape without a place is skipped.
    std::vector<Vec2i> starts = GetAllStartingPlaceablePositionsForShape(model, each);
    if (starts.empty()) continue;
    ShuffleUsingFisherYates(starts, random);
    each.selectedPlacementPosition = random.Pick(starts);
    SwapForEmpty(model, each);
  }
}

std::shared_ptr<ShufflePowerupResultsDataModel> GetShufflePowerupBoardResultsQry::Execute(const GridCtrl* grid) {
  const auto config = ShuffleConfig();
  // The grid only has to exist; the board is read from the active engine by the model's default
  // constructor.
  if (!grid || !config) return nullptr;
  std::vector<const IData*> bank;
  if (const ShapeBankCtrl* shapeBank = ShapeBankCtrl::Instance())
    for (const auto& slot : shapeBank->GetCurrentShapes())
      if (slot) bank.push_back(&*slot);
  return Execute(ModifiableBoardDataModel().boardAndLayersData, *config, bank);
}

std::shared_ptr<ShufflePowerupResultsDataModel> GetShufflePowerupBoardResultsQry::Execute(
    const BoardAndLayersData& board, const ShufflePowerupConfig& config, std::span<const IData* const> bank,
    Random& random) {
  ModifiableBoardDataModel model(board);
  // Has to be set before CollectCells, which derives the immovable cells from it.
  if (auto immovable = Shuffle::GetImmovableMechanicsQry::Execute(&config))
    model.immovableMechanics = std::move(*immovable);
  PowerupModifyBoardUtils::CollectCells(model);

  LineCleanerSingleton::Execute(model, Shuffle::GetAmountOfLineClearsAfterShuffleQry::Execute(&config, random));
  PlaceShapes::Execute(model, bank, Shuffle::GetAmountOfShapesCanBePlacedAfterShuffleQry::Execute(&config, random),
                       random);

  // Blocks and empty cells are permuted together, so the gaps move as well. Settled and immovable
  // cells are in neither list and keep their places.
  std::vector<CellPositionValueContainer*> cells = model.GetAllMovableNonEmptyCells();
  std::ranges::copy(model.GetAllMovableEmptyCells(), std::back_inserter(cells));
  ShuffleUsingFisherYates(cells, random);
  std::vector<Vec2i> positions;
  for (const auto* cell : cells) positions.push_back(cell->position);
  ShuffleUsingFisherYates(positions, random);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // The positions are the same set in a new order, so each is written exactly once and no old
    // content remains. Until the loop ends two cells can share a position, so no lookup by
    // position belongs inside it.
    cells[i]->position = positions[i];
    model.ApplyCellToBoardAndLayersData(*cells[i]);
  }

  if (config.cleanupIsolatedEmptyCells) {
    // Emptying a neighbour moves a block to another place, which can isolate a further empty cell,
    // so the board is gone over several times.
    for (int pass = 0; pass < kIsolatedCellPasses; ++pass) {
      for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
          // Looked up by position each time, because earlier insertions may have put another cell
          // here.
          CellPositionValueContainer* cell = model.GetCellForPosition({row, col});
          if (!cell || !cell->HasCellAttribute(CellAttributes::Empty)) continue;
          const int amount = ProbabilityContainerExt::GetRandomIntAmount(
              config.emptyCellsToInsertAroundIsolatedEmptyCellProbabilities, random);
          PowerupModifyBoardUtils::CleanupIsolatedEmptyCell(model, *cell, amount, random);
        }
      }
    }
  }
  // Runs after the last move, so that the lists hold final positions, and before the model is
  // moved into the result.
  model.CollectMovedCells();
  return std::make_shared<ShufflePowerupResultsDataModel>(std::move(model));
}

}  // namespace Kestrel
