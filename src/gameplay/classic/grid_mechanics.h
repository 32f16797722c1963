// When lines clear, what lies on their cells is collected: by the multiplier collector first, and then by one collector
// for each other concern. A collector keeps the offered cells that it cares about, and collects them line by line. All
// keep the same Cell objects, so a flag that one sets is seen by those after it.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

class GridCtrl;

class BaseGridMechanic {
 public:
  explicit BaseGridMechanic(const GridCtrl& grid) : grid_(grid) {}
  virtual ~BaseGridMechanic() = default;

  ShapeColor LineClearColor = ShapeColor::Open;

  virtual void Clear();
  // Keeps one cell for each position.
  void Add(const std::shared_ptr<Cell>& cell);
  virtual void CheckLine(bool isRow, int line, int amount);

 protected:
  virtual bool Accepts(const Cell& cell) const = 0;
  virtual void Collect(Cell& /*cell*/, int /*index*/, int /*amount*/) {}
  int LayerValue(MechanicBlockTypes mechanic, const Cell& cell) const;
  // The layer's value, or else the offered one.
  int OwnValue(MechanicBlockTypes mechanic, const Cell& cell) const;
  static bool IsOnLine(const Cell& cell, bool isRow, int line);

  const GridCtrl& grid_;  // It owns the collectors.
  std::vector<std::shared_ptr<Cell>> cells_;

 private:
  int collectionIndex_ = 0;
};

// A mechanic's collector, for its entry in the table of mechanics.
template <class Collector>
std::unique_ptr<BaseGridMechanic> MakeCollector(const GridCtrl& grid) {
  return std::make_unique<Collector>(grid);
}

class MultiplierGridMechanic : public BaseGridMechanic {
 public:
  using BaseGridMechanic::BaseGridMechanic;

  // For the score: a cell where two lines cross counts once.
  int TotalMultiplierValue() const { return 2 * collectedMultiplierCells_.size(); }
  // For the line that was checked last.
  int CurrentAxisMultiplier() const { return std::max(1, 2 * currentAxisMultipliersCollected_); }

  void Clear() override;
  void CheckLine(bool isRow, int line, int amount) override;

 private:
  bool Accepts(const Cell& cell) const override;
  void Collect(Cell& cell, int index, int amount) override;

  int currentAxisMultipliersCollected_ = 0;
  std::set<int> collectedMultiplierCells_;
};

class GridMechanicsCtrl {
 public:
  explicit GridMechanicsCtrl(const GridCtrl& grid);

  MultiplierGridMechanic multiplierMechanic;
  ShapeColor LineClearColor = ShapeColor::Open;

  void Clear();
  void AddCellToList(Cell cell);
  // Gives the amount with which the line was collected, and with which its tiles clear.
  int CheckMechanicsForLine(bool isRow, int line);

 private:
  std::vector<std::unique_ptr<BaseGridMechanic>> gridMechanics_;
};

}  // namespace Kestrel
