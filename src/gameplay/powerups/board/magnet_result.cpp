/*
 * Works out where the magnet leaves the blocks, always on a modelled board and never on the grid
 * itself. The configured column patterns are first cut down to those in which at least one cell
 * can drop. One of these is then drawn by weight, or each is simulated and the one that moves the
 * most cells is kept. A simulation repeats single-row swaps until a whole pass changes nothing,
 * then hands its model over to the result.
 */
#include "gameplay/powerups/board/magnet_result.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/powerups/core/powerups_config.h"

namespace Kestrel {

namespace {

constexpr int kMaxFallPasses = 100;

std::shared_ptr<MagnetPowerupConfig> MagnetConfig() {
  return GetPowerupFromIdQry::Execute<MagnetPowerupConfig>(PowerupsConstants::PowerupMagnet);
}

// The member pointer picks which list of the configuration to read. A missing or disabled magnet
// and an empty list all give nullopt, so callers need one check.
std::optional<std::vector<MechanicBlockTypes>> Mechanics(const std::vector<std::string> MagnetPowerupConfig::* list) {
  const auto config = MagnetConfig();
  if (!config || !config->enabled || ((*config).*list).empty()) return std::nullopt;
  return GetMechanicBlockTypeFromStringQry::Execute((*config).*list);
}

}  // namespace

std::optional<std::vector<MechanicBlockTypes>> Magnet::GetMagnetRepositionMechanicsQry::Execute() {
  return Mechanics(&MagnetPowerupConfig::mechanicsToReposition);
}

// The grid is tested for presence but not read; the cells come from a default-constructed board
// model.
std::shared_ptr<MagnetPowerupResultsDataModel> GetMagnetPowerupBoardResultsQry::Execute(const GridCtrl* grid) {
  const auto config = MagnetConfig();
  if (!grid || !config) return nullptr;
  return Execute(ModifiableBoardDataModel().boardAndLayersData, *config);
}

std::shared_ptr<MagnetPowerupResultsDataModel> GetMagnetPowerupBoardResultsQry::Execute(
    const BoardAndLayersData& board, const MagnetPowerupConfig& config, Random& random) {
  if (!config.enabled || config.columnPatternProbabilities.empty()) return nullptr;
  const auto immovable = GetMechanicBlockTypeFromStringQry::Execute(config.immovableMechanics);
  const auto traversable = GetMechanicBlockTypeFromStringQry::Execute(config.immovableMechanicsTraversable);
  // Builds a new model for each simulation, because the simulation changes its model and moves it
  // into the result. Reusing one would start the next pattern from blocks that had already fallen.
  const auto build = [&] { return CreateModifiableBoardData(board, &immovable, &traversable); };
  ModifiableBoardDataModel model = build();
  const auto patterns = GetValidColumnPatterns(model, config);
  if (!patterns || patterns->empty()) return nullptr;
  if (!config.alwaysPickHighestAmountOfMovedCellsResults) {
    const auto* chosen = ProbabilityContainerExt::GetRandomContainer(*patterns, random);
    // Weights that add up to nothing draw no pattern: nothing moves, so there is no result.
    return chosen ? SimulateMagnetPowerup(build(), chosen->value) : nullptr;
  }
  // Weights play no part here. The comparison is strict, so a tie keeps the earlier pattern: with
  // 3, 5 and 5 moved cells the second one wins.
  std::shared_ptr<MagnetPowerupResultsDataModel> best;
  for (const auto& pattern : *patterns) {
    auto result = SimulateMagnetPowerup(build(), pattern.value);
    if (!best || result->movedNonEmptyCells.size() > best->movedNonEmptyCells.size()) best = std::move(result);
  }
  return best;
}

// A null list leaves the model's own list as it is. Both lists are in place before CollectCells
// receives the model.
ModifiableBoardDataModel GetMagnetPowerupBoardResultsQry::CreateModifiableBoardData(
    const BoardAndLayersData& board, const std::vector<MechanicBlockTypes>* immovable,
    const std::vector<MechanicBlockTypes>* traversable) {
  ModifiableBoardDataModel model(board);
  if (immovable) model.immovableMechanics = *immovable;
  if (traversable) model.traversableImmovableMechanics = *traversable;
  PowerupModifyBoardUtils::CollectCells(model);
  return model;
}

std::optional<std::vector<IntArrayProbabilityContainer>> GetMagnetPowerupBoardResultsQry::GetValidColumnPatterns(
    ModifiableBoardDataModel& model, const MagnetPowerupConfig& config) {
  if (config.columnPatternProbabilities.empty()) return std::nullopt;
  std::vector<IntArrayProbabilityContainer> valid;
  for (const auto& pattern : config.columnPatternProbabilities) {
    // One cell able to drop one row is enough to keep the pattern, even if its other columns are
    // stuck.
    const bool canFall = std::ranges::any_of(pattern.value, [&](int col) {
      for (int row = kBoardSize - 1; row >= 0; --row)
        if (CanCellTraverseDownwards(model, row, col)) return true;
      return false;
    });
    if (canFall) valid.push_back(pattern);
  }
  return valid;
}

// Tests a single step down and looks no further than the cell directly below; longer falls come
// from repeated passes.
bool GetMagnetPowerupBoardResultsQry::CanCellTraverseDownwards(ModifiableBoardDataModel& model, int row, int col) {
  const CellPositionValueContainer* cell = model.GetCellForPosition({row, col});
  if (!cell || cell->MatchesAnyAttribute(CellAttributesConstants::CellCanTraverseDownwards_Exclusions)) return false;
  if (cell->HasCellAttribute(CellAttributes::Immovable) && !cell->HasCellAttribute(CellAttributes::Traversable))
    return false;
  if (row + 1 >= kBoardSize) return false;
  const CellPositionValueContainer* below = model.GetCellForPosition({row + 1, col});
  return below && PowerupModifyBoardUtils::IsCellTraversable(*below);
}

std::shared_ptr<MagnetPowerupResultsDataModel> GetMagnetPowerupBoardResultsQry::SimulateMagnetPowerup(
    ModifiableBoardDataModel model, const std::vector<int>& pattern) {
  // Flags absorb repeated columns and skip those off the board: {-1, 2, 2} sets just column 2.
  std::array<bool, kBoardSize> falls{};
  for (const int col : pattern)
    if (col >= 0 && col < kBoardSize) falls[col] = true;
  for (int pass = 0; pass < kMaxFallPasses; ++pass) {
    bool moved = false;
    // Going from the bottom row up lets a stack drop together, one row a pass. With blocks in rows
    // 2 and 3 above an empty row 4, row 3 moves to 4 first and row 2 then fills row 3.
    for (int row = kBoardSize - 1; row >= 0; --row) {
      for (int col = 0; col < kBoardSize; ++col) {
        if (!falls[col] || !CanCellTraverseDownwards(model, row, col)) continue;
        PowerupModifyBoardUtils::SwapCells(model, {row, col}, {row + 1, col});
        moved = true;
      }
    }
    if (!moved) break;
  }
  // Must follow the last pass, and come before the model is moved away: the choice of the best
  // pattern compares the moved cells.
  model.CollectMovedCells();
  return std::make_shared<MagnetPowerupResultsDataModel>(std::move(model), pattern);
}

}  // namespace Kestrel
