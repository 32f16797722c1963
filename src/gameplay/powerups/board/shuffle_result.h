// The shuffle's result. Before the blocks are rearranged at random, a drawn number of whole lines is filled with blocks
// (so that they clear at once) and holes in the exact shape of some bank shapes are carved (so that those fit); each
// of those cells is frozen. After the rearrangement, single empty cells walled in by blocks are widened. Cells with an
// immovable mechanic never move.
#pragma once

#include "gameplay/classic/shape_data.h"
#include "gameplay/powerups/board/modifiable_board.h"
#include "prelude.h"

namespace Kestrel {

struct ShufflePowerupConfig;

struct ShufflePowerupResultsDataModel : ModifiedBoardResultsDataModel {
  using ModifiedBoardResultsDataModel::ModifiedBoardResultsDataModel;
};

namespace Shuffle {

// -1 when the shuffle is missing or disabled; 0 for a list that draws nothing.
struct GetAmountOfLineClearsAfterShuffleQry {
  static int Execute(const ShufflePowerupConfig* config, Random& random = Random::Shared());
};
struct GetAmountOfShapesCanBePlacedAfterShuffleQry {
  static int Execute(const ShufflePowerupConfig* config, Random& random = Random::Shared());
};
// None when the shuffle is missing or disabled, or names no list.
struct GetImmovableMechanicsQry {
  static std::optional<std::vector<MechanicBlockTypes>> Execute(const ShufflePowerupConfig* config);
};
struct GetShuffleRepositionMechanicsQry {
  static std::optional<std::vector<MechanicBlockTypes>> Execute();
};

}  // namespace Shuffle

struct GridDimension {
  int Rows = kBoardSize, Columns = kBoardSize;
};

struct LineCleanerConfig {
  static constexpr float DEFAULT_COLUMN_SELECT_CHANCE = 0.5f;
  GridDimension gridDimension;
  float columnSelectionChance = DEFAULT_COLUMN_SELECT_CHANCE;
};

enum class LineType { None = 0, Row = 1, Column = 2 };

struct LineCleanerGrid {
  std::vector<int> rows, columns;  // The lines that may still be filled.
};

class LineSelector {
 public:
  LineSelector(LineCleanerConfig config, Random& columnSelectRandom) : config_(config), random_(&columnSelectRandom) {}
  // Row or Column when the line fits in the pool of movable blocks, and None when neither does.
  LineType GetLineType(int availableRows, int availableColumns, int movableBlocks) const;
  bool IsColumnByRandom() const { return random_->NextDouble() <= config_.columnSelectionChance; }

 private:
  LineCleanerConfig config_;
  Random* random_;
};

// Fills whole lines with blocks taken from elsewhere on the board and freezes them.
class LineCleaner {
 public:
  explicit LineCleaner(LineCleanerConfig config = {});
  LineCleaner(const LineCleaner&) = delete;  // Its selector holds one of its generators.
  LineCleaner& operator=(const LineCleaner&) = delete;
  void Execute(ModifiableBoardDataModel& model, int lines);

 private:
  void CleanLine(ModifiableBoardDataModel& model, LineType type, std::vector<int>& candidates);

  LineCleanerConfig config_;
  Random columnSelectRandom_, lineIndexRandom_;
  LineSelector lineSelector_;
  LineCleanerGrid grid_;
};

// One cleaner, and so one pair of generators, for the app's life.
struct LineCleanerSingleton {
  static void Execute(ModifiableBoardDataModel& model, int lines);
};

struct PlaceableShapeBlockDataContainer {
  const IData* shape = nullptr;
  int emptyParts = 0, blockParts = 0;
  Vec2i selectedPlacementPosition{};
};

// Carves holes in which some of the bank's shapes fit.
struct PlaceShapes {
  static void Execute(ModifiableBoardDataModel& model, std::span<const IData* const> bank, int amount,
                      Random& random = Random::Shared());
  static std::vector<Vec2i> GetAllStartingPlaceablePositionsForShape(ModifiableBoardDataModel& model,
                                                                     const PlaceableShapeBlockDataContainer& shape);
};

struct GetShufflePowerupBoardResultsQry {
  // None without a grid or a shuffle configuration. The board is the active engine's, the shapes the bank's.
  static std::shared_ptr<ShufflePowerupResultsDataModel> Execute(const GridCtrl* grid);
  // The same on a given board, configuration and bank (placed shapes left out).
  static std::shared_ptr<ShufflePowerupResultsDataModel> Execute(const BoardAndLayersData& board,
                                                                 const ShufflePowerupConfig& config,
                                                                 std::span<const IData* const> bank,
                                                                 Random& random = Random::Shared());
};

}  // namespace Kestrel
