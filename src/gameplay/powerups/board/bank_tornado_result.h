// The bank tornado's result: the blocks of the bank, shuffled, poured into new shapes chosen by shape selection. The
// number of shapes, the slots they occupy and the number of blocks stay; only the split of the blocks into shapes and
// their outlines change. Selection's overrides are changed for the call only, and neither the board nor the bank is
// touched: the caller applies the new bank.
#pragma once

#include "gameplay/classic/placement.h"
#include "gameplay/powerups/board/modifiable_board.h"
#include "prelude.h"
#include "shared/shell/ui_helpers.h"

namespace Kestrel {

struct ShapeDatabase;
struct BankTornadoPowerupConfig;
struct InvisibleHandConfigData;

struct BankTornadoPowerupResultsDataModel : BasePowerupsResultsDataModel {
  // One per block of the bank, in the order in which the blocks were shuffled: where it is and where it goes.
  std::vector<ShapeBlockCellPositionChangedDataModel> movedShapeCells;
  ShapeBankDTO shapeBankDto;  // One record per slot, null for an empty one.
};

// What the tornado reads of a game.
struct BankTornadoGame {
  std::vector<std::shared_ptr<ShapeDTO>> currentShapes;  // One per slot, null where the slot holds no shape.
  std::shared_ptr<const ShapeDatabase> database;
  std::shared_ptr<const InvisibleHandConfigData> invisibleHand;
  WorkingBoard board;
  int openCells = 0;
  std::vector<int> bankColours;  // Forced on each slot; none above 0 for none.
};

// Numbers of blocks, one for each shape.
using CellDistribution = std::vector<int>;

struct GetBankTornadoPowerupResultsQry {
  static constexpr int MINIMUM_CELL_AMOUNT = 2;

  // None when the tornado cannot act: disabled, no bank, no candidate shapes or no way to split the blocks. Reads the
  // scene's bank and the game's shape database, selection configuration and board.
  static std::shared_ptr<BankTornadoPowerupResultsDataModel> Execute(Random& random);
  static std::shared_ptr<BankTornadoPowerupResultsDataModel> Execute(const BankTornadoPowerupConfig& config,
                                                                     const BankTornadoGame& game, Random& random);

  // Every multiset of `amount` sizes from `minimum` to `maximum` that adds up to `total`, each sorted ascending, in
  // order of discovery. A single shape takes the total even below the minimum.
  static std::vector<CellDistribution> GetAllPossibleCellDistributions(int total, int amount, int minimum, int maximum);
  // The chosen shapes take the slots that held shapes, in order.
  static ShapeBankDTO CreateShapeBankDTO(const ShapeList& chosen,
                                         const std::vector<std::shared_ptr<ShapeDTO>>& currentShapes);
  // Whether the chosen shapes are those of the last bank recorded, in any order.
  static bool IsSameShapeBank(const ShapeList& chosen);
  // Pours the blocks into the new shapes' cells, completes the move records, and moves apples that would have no block
  // beneath them.
  static void ShuffleShapeValues(BankTornadoPowerupResultsDataModel& result, std::span<const BaseCell> blocks,
                                 Random& random);
  static bool AreMechanicPositionsValid(const ShapeBankDTO& bank);
  // Copies of the current shapes, shuffled across the occupied slots, with the blocks poured into them anew.
  static std::shared_ptr<BankTornadoPowerupResultsDataModel> PerformFallbackOnCurrentShapeBank(
      const std::vector<std::shared_ptr<ShapeDTO>>& currentShapes, std::span<const BaseCell> blocks,
      const std::vector<ShapeBlockCellPositionChangedDataModel>& originalPositions, Random& random);
  // Each shape takes the colour most of its blocks have; a shape without coloured blocks takes its slot's forced
  // colour, or a random one.
  static void AssignMostCommonShapeColours(ShapeBankDTO& bank, std::vector<int> colours, Random& random);
  // An apple needs a block of its own shape directly beneath it.
  static bool IsValidAppleCell(const BaseCell& cell, int rows, std::span<const BaseCell> cells);
  static bool IsCellValidToSwapForApple(const BaseCell& cell, int rows, std::span<const BaseCell> cells);
};

}  // namespace Kestrel
