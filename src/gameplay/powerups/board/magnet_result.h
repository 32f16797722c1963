// The magnet's result: the blocks of a drawn set of columns fall until they rest on the bottom edge, on another block
// or on a cell they may not enter. Immovable mechanics stay where they are; traversable ones let blocks through.
#pragma once

#include "gameplay/powerups/board/modifiable_board.h"
#include "prelude.h"
#include "shared/shell/probability.h"

namespace Kestrel {

struct MagnetPowerupConfig;

struct MagnetPowerupResultsDataModel : ModifiedBoardResultsDataModel {
  MagnetPowerupResultsDataModel(ModifiableBoardDataModel&& model, std::vector<int> pattern)
      : ModifiedBoardResultsDataModel(std::move(model)), columnPattern(std::move(pattern)) {}

  std::vector<int> columnPattern;  // The columns that were pulled.
};

namespace Magnet {

// None when the magnet is missing or disabled, or names no list.
struct GetMagnetRepositionMechanicsQry {
  static std::optional<std::vector<MechanicBlockTypes>> Execute();
};

}  // namespace Magnet

struct GetMagnetPowerupBoardResultsQry {
  // None when the magnet cannot run or no block in any pattern can fall. The board is the active engine's.
  static std::shared_ptr<MagnetPowerupResultsDataModel> Execute(const GridCtrl* grid);
  // The same on a given board and configuration, drawing from `random`.
  static std::shared_ptr<MagnetPowerupResultsDataModel> Execute(const BoardAndLayersData& board,
                                                                const MagnetPowerupConfig& config,
                                                                Random& random = Random::Shared());

  static ModifiableBoardDataModel CreateModifiableBoardData(const BoardAndLayersData& board,
                                                            const std::vector<MechanicBlockTypes>* immovable,
                                                            const std::vector<MechanicBlockTypes>* traversable);
  static std::optional<std::vector<IntArrayProbabilityContainer>> GetValidColumnPatterns(
      ModifiableBoardDataModel& model, const MagnetPowerupConfig& config);
  static std::shared_ptr<MagnetPowerupResultsDataModel> SimulateMagnetPowerup(ModifiableBoardDataModel model,
                                                                              const std::vector<int>& pattern);
  static bool CanCellTraverseDownwards(ModifiableBoardDataModel& model, int row, int col);
};

}  // namespace Kestrel
