// A horizontal scroll view over any number of equal cells, of which only a small pool exists. A cell that leaves the
// view on one side is moved to the other and filled with the record that now shows there; it is only moved, so that it
// alone lays itself out again. Slot i lies i * spacing from the first, and the content has room at both ends to centre
// its first and last cells.
#pragma once

#include "engine/ui/scroll_view.h"

namespace Engine {

// What the list shows. Indexes run from 0 to the count less one.
struct IRecyclingDataSource {
  virtual ~IRecyclingDataSource() = default;
  virtual int GetItemCount() = 0;
  // `cell` is the component that the cell template put on the node it built.
  virtual void SetCell(Component& cell, int index) = 0;
};

class RecyclingList : public ScrollView {
 public:
  struct PooledCell {
    Handle<Node> node;
    Handle<Component> cell;
    int index = -1;  // Of the record it shows; -1 while parked.
  };

  // Builds one cell, whose node gets the first component.
  Template cellTemplate;
  float spacing = 1000;  // The distance between cells.

  RecyclingList() { horizontal = true, vertical = false; }

  // Builds the pool and fills it, with the first cell centred. Again after the data changed.
  void Initialize(IRecyclingDataSource& source);
  bool IsInitialized() const { return static_cast<bool>(dataSource_); }
  int ItemCount() const { return dataSource_ ? dataSource_->GetItemCount() : 0; }
  const std::vector<PooledCell>& Pool() const { return pool_; }

  // Along the content, from its left end.
  float PositionOf(int index) const { return Margin() + (static_cast<float>(index) + 0.5f) * spacing; }
  // Of the cell's centre from the view's, in the view's units.
  float DistanceFromCentre(const PooledCell& cell) const;
  // The pooled cell nearest the view's centre, the first on a tie; null with none.
  const PooledCell* MiddleCell() const;
  int MiddleIndex() const;
  // How far the content must move to centre that index; 0 when the content is no wider than the view.
  float GetDistanceToIndex(int index) const;
  // Moves the content by a share of the way that centres the middle cell.
  void SnapStep(float snapSpeed, float seconds);
  // Moves the content, stopping its inertia, and refills the cells at once.
  void MoveContent(float dx);
  // Gives each pooled cell a record that shows now, moving only those whose record is out of view.
  void Refill();

 protected:
  void LateUpdate() override;

 private:
  float Margin() const { return std::max(GetNode().RectSize().x - spacing, 0.f) / 2; }
  int PoolSize() const;
  float ContentLeft() const;  // In the view's units, from the view's centre.

  Handle<IRecyclingDataSource> dataSource_;
  std::vector<PooledCell> pool_;
};

}  // namespace Engine
