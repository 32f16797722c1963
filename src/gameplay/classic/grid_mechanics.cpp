/*
 * Collects what lies on the cells of cleared lines. Cells are offered through AddCellToList, where
 * each collector decides whether to keep them, and CheckMechanicsForLine then visits one line at a
 * time. The multiplier collector goes first because its result for the line is the amount handed
 * to the others. Kept cells and running indexes last until Clear.
 */
#include "gameplay/classic/grid_mechanics.h"

#include "gameplay/classic/grid.h"
#include "gameplay/core/collecting.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/league_providers.h"
#include "gameplay/core/mechanic.h"
#include "shared/shell/ui_helpers.h"

namespace Kestrel {
namespace {

using enum MechanicBlockTypes;

// Counts plain blocks by the colour of their line, not by their own.
struct PlainBlockMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  // A covering mechanic with a value on the cell rules it out, whatever lies beneath. Otherwise
  // either the offered value or the layer Normal is enough.
  bool Accepts(const Cell& cell) const override {
    for (const Mechanic* mechanic : AllMechanics())
      if (mechanic->coversPlainBlock && LayerValue(mechanic->layer, cell) > 0) return false;
    return BlockTypes::IsStandardCell(cell.Value) || LayerValue(Normal, cell) > 0;
  }
};

struct LeaderboardGridMechanic : PlainBlockMechanic {
  using PlainBlockMechanic::PlainBlockMechanic;
  // The flag is read and set in one step, so a cell where two lines cross scores once. It is set
  // even when the colour has no name, and such a cell is not counted by a later line either.
  void Collect(Cell& cell, int index, int) override {
    if (std::exchange(cell.wasCountedForLeagues, true)) return;
    if (const std::string name = ConvertToName(LineClearColor); !name.empty())
      if (const auto leagues = ILeaderboardGameScoreCalculator::GetLeaderboardGameScoreCalculator())
        leagues->TryAddScoreToAnimate(name, index);
  }
};

struct ClearedTilesColorCountingGridMechanic : PlainBlockMechanic {
  using PlainBlockMechanic::PlainBlockMechanic;
  // Uses a flag of its own, so that counting for the leagues does not keep the cell out of this
  // tally.
  void Collect(Cell& cell, int, int) override {
    if (std::exchange(cell.wasCountedForAnalytics, true)) return;
    if (const std::string name = ConvertToName(LineClearColor); !name.empty())
      ++GameStates::Get().CollectedTilesByColor[name];
  }
};

// The plain blocks' collectors, then each mechanic's.
std::vector<std::unique_ptr<BaseGridMechanic>> MakeCollectors(const GridCtrl& grid) {
  std::vector<std::unique_ptr<BaseGridMechanic>> collectors;
  collectors.push_back(std::make_unique<LeaderboardGridMechanic>(grid));
  collectors.push_back(std::make_unique<ClearedTilesColorCountingGridMechanic>(grid));
  // The order matters because the collectors share Cell objects: a flag set by one can change what
  // the next one does.
  for (const Mechanic* mechanic : MechanicsInCollectOrder()) collectors.push_back(mechanic->collector(grid));
  return collectors;
}

}  // namespace

bool BaseGridMechanic::IsOnLine(const Cell& cell, bool isRow, int line) {
  return (isRow ? cell.RowIdx : cell.ColIdx) == line;
}

void BaseGridMechanic::Clear() {
  cells_.clear();
  collectionIndex_ = 0;
}

void BaseGridMechanic::Add(const std::shared_ptr<Cell>& cell) {
  if (Accepts(*cell) && std::none_of(cells_.begin(), cells_.end(), [&](const auto& kept) { return *kept == *cell; }))
    cells_.push_back(cell);
}

// The index runs on from line to line: after a row of eight collected cells takes 0 to 7, the next
// line starts at 8. The collected flag is only read here, so a collector that leaves it unset gets
// a crossing cell once per line.
void BaseGridMechanic::CheckLine(bool isRow, int line, int amount) {
  // A copy, as a goal that hears of a cell may evaluate the board again.
  for (const auto& cell : std::vector(cells_))
    if (IsOnLine(*cell, isRow, line) && !cell->hasBeenCollected) Collect(*cell, collectionIndex_++, amount);
}

int BaseGridMechanic::LayerValue(MechanicBlockTypes mechanic, const Cell& cell) const {
  return grid_.GetValueOfCellForMechanicType(mechanic, cell.RowIdx, cell.ColIdx);
}

int BaseGridMechanic::OwnValue(MechanicBlockTypes mechanic, const Cell& cell) const {
  const int value = LayerValue(mechanic, cell);
  return value > 0 ? value : cell.Value;
}

void MultiplierGridMechanic::Clear() {
  BaseGridMechanic::Clear();
  collectedMultiplierCells_.clear();
}

// The count starts again for each line, while the set of collected cells grows until Clear. Two
// multipliers on a line give an amount of 4, and none gives 1.
void MultiplierGridMechanic::CheckLine(bool isRow, int line, int amount) {
  currentAxisMultipliersCollected_ = 0;
  BaseGridMechanic::CheckLine(isRow, line, amount);
}

bool MultiplierGridMechanic::Accepts(const Cell& cell) const {
  return BlockTypes::IsMultiplierCell(OwnValue(Multiplier, cell));
}

// A multiplier under a box is not collected yet. One at the crossing of a row and a column raises
// the amount of both lines to 2, but the set holds its position once, so the total is also 2.
void MultiplierGridMechanic::Collect(Cell& cell, int, int) {
  if (grid_.HasBoxOnCell(cell)) return;
  ++currentAxisMultipliersCollected_;
  collectedMultiplierCells_.insert(cell.GetGridIdx());
  MultiplierEvents::Get().MultiplierCollected.Raise(cell);
}

GridMechanicsCtrl::GridMechanicsCtrl(const GridCtrl& grid)
    : multiplierMechanic(grid), gridMechanics_(MakeCollectors(grid)) {}

void GridMechanicsCtrl::Clear() {
  multiplierMechanic.Clear();
  for (const auto& mechanic : gridMechanics_) mechanic->Clear();
}

void GridMechanicsCtrl::AddCellToList(Cell cell) {
  const auto shared = std::make_shared<Cell>(std::move(cell));
  multiplierMechanic.Add(shared);
  for (const auto& mechanic : gridMechanics_) mechanic->Add(shared);
}

int GridMechanicsCtrl::CheckMechanicsForLine(bool isRow, int line) {
  multiplierMechanic.CheckLine(isRow, line, 1);
  const int amount = multiplierMechanic.CurrentAxisMultiplier();
  for (const auto& mechanic : gridMechanics_) {
    // Passed on before every check, because the colour may differ from one line to the next.
    mechanic->LineClearColor = LineClearColor;
    mechanic->CheckLine(isRow, line, amount);
  }
  return amount;
}

}  // namespace Kestrel
