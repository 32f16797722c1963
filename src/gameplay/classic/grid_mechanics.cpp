#include "gameplay/classic/grid_mechanics.h"

#include "gameplay/classic/grid.h"
#include "gameplay/mechanics/collecting.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "gameplay/session/game_states.h"
#include "shared/shell/ui_helpers.h"

namespace Kestrel {
namespace {

using enum MechanicBlockTypes;

bool IsOnLine(const Cell& cell, bool isRow, int line) { return (isRow ? cell.RowIdx : cell.ColIdx) == line; }

// Counts plain blocks by the colour of their line, not by their own.
struct PlainBlockMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell& cell) const override {
    for (const MechanicBlockTypes forbidden : {Box, Balloon, Firework})
      if (LayerValue(forbidden, cell) > 0) return false;
    return BlockTypes::IsStandardCell(cell.Value) || LayerValue(Normal, cell) > 0;
  }
};

struct LeaderboardGridMechanic : PlainBlockMechanic {
  using PlainBlockMechanic::PlainBlockMechanic;
  void Collect(Cell& cell, int, int) override {
    if (std::exchange(cell.wasCountedForLeagues, true)) return;
    // TODO(leagues): when the line colour has a name, the score calculator's TryAddScoreToAnimate(name, cell).
  }
};

struct ClearedTilesColorCountingGridMechanic : PlainBlockMechanic {
  using PlainBlockMechanic::PlainBlockMechanic;
  void Collect(Cell& cell, int, int) override {
    if (std::exchange(cell.wasCountedForAnalytics, true)) return;
    if (const std::string name = ConvertToName(LineClearColor); !name.empty())
      ++GameStates::Get().CollectedTilesByColor[name];
  }
};

struct GemGridMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell& cell) const override { return BlockTypes::IsGemCell(OwnValue(Gem, cell)); }
  void Collect(Cell& cell, int, int amount) override {
    if (!cell.gemCollected && !grid_.HasBoxOnCell(cell)) AddGemsCollectedCmd::Execute(cell, amount);
  }
};

struct ButterflyGridMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell& cell) const override { return BlockTypes::IsButterflyCell(OwnValue(Butterfly, cell)); }
  void Collect(Cell& cell, int index, int amount) override {
    cell.hasBeenCollected = !grid_.HasBoxOnCell(cell) && !grid_.HasFlowerOnCell(cell);
    AddButterflyCollectedCmd::Execute(cell, index, amount);
  }
};

struct FireworksGridMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell& cell) const override { return BlockTypes::IsFireworksCell(OwnValue(Firework, cell)); }
  void Collect(Cell& cell, int, int amount) override {
    if (!grid_.HasBoxOnCell(cell)) AddFireworksCollectedCmd::Execute(cell, amount);
  }
};

struct BalloonGridMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell& cell) const override {
    return BlockTypes::IsBalloonCell(cell.Value == BlockTypes::SpecialIdx ? OwnValue(Balloon, cell) : cell.Value);
  }
  void Collect(Cell& cell, int, int amount) override {
    if (!grid_.HasBoxOnCell(cell)) AddBalloonsCollectedCmd::Execute(cell, amount);
  }
};

struct BoxGridMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell& cell) const override { return BlockTypes::IsBoxCell(cell.Value); }
  void Collect(Cell& cell, int index, int amount) override { AddBoxCollectedCmd::Execute(cell, index, amount); }
};

struct FlowerGridMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell& cell) const override {
    return LayerValue(Apple, cell) <= 0 &&
           BlockTypes::IsVineOrFlowerCell(OwnValue(grid_.HasFlowerOnCell(cell) ? Flower : Vine, cell));
  }
  void Collect(Cell& cell, int, int amount) override { AddFlowerCollectedCmd::Execute(cell, amount); }
};

// Collects nothing: apples leave the board by falling.
struct AppleGridMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell& cell) const override { return BlockTypes::IsAppleCell(OwnValue(Apple, cell)); }
};

struct CurtainGridMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell&) const override { return true; }
  void CheckLine(bool isRow, int line, int) override {
    if (!grid_.HasLayerForMechanic(Curtain)) return;
    std::vector<Cell> cleared;
    for (const auto& cell : cells_)
      if (IsOnLine(*cell, isRow, line)) cleared.push_back(*cell);
    if (!cleared.empty()) CurtainEvents::Get().CurtainContributingCellsCleared.Raise(cleared, LineClearColor);
  }
};

template <class... Mechanics>
auto MakeCollectors(const GridCtrl& grid) {
  std::vector<std::unique_ptr<BaseGridMechanic>> collectors;
  (collectors.emplace_back(new Mechanics(grid)), ...);
  return collectors;
}

}  // namespace

void BaseGridMechanic::Clear() {
  cells_.clear();
  collectionIndex_ = 0;
}

void BaseGridMechanic::Add(const std::shared_ptr<Cell>& cell) {
  if (Accepts(*cell) && std::none_of(cells_.begin(), cells_.end(), [&](const auto& kept) { return *kept == *cell; }))
    cells_.push_back(cell);
}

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

void MultiplierGridMechanic::CheckLine(bool isRow, int line, int amount) {
  currentAxisMultipliersCollected_ = 0;
  BaseGridMechanic::CheckLine(isRow, line, amount);
}

bool MultiplierGridMechanic::Accepts(const Cell& cell) const {
  return BlockTypes::IsMultiplierCell(OwnValue(Multiplier, cell));
}

void MultiplierGridMechanic::Collect(Cell& cell, int, int) {
  if (grid_.HasBoxOnCell(cell)) return;
  ++currentAxisMultipliersCollected_;
  collectedMultiplierCells_.insert(cell.GetGridIdx());
  MultiplierEvents::Get().MultiplierCollected.Raise(cell);
}

GridMechanicsCtrl::GridMechanicsCtrl(const GridCtrl& grid)
    : multiplierMechanic(grid),
      gridMechanics_(MakeCollectors<LeaderboardGridMechanic, ClearedTilesColorCountingGridMechanic, GemGridMechanic,
                                    ButterflyGridMechanic, FireworksGridMechanic, BalloonGridMechanic, BoxGridMechanic,
                                    FlowerGridMechanic, AppleGridMechanic, CurtainGridMechanic>(grid)) {}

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
    mechanic->LineClearColor = LineClearColor;
    mechanic->CheckLine(isRow, line, amount);
  }
  return amount;
}

}  // namespace Kestrel
