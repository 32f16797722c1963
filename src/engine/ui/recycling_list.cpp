/*
 * Shows a long row with few cells by mapping the content's position to a window of consecutive
 * indexes. Initialize, which needs the content and cell template set, sizes the content and grows
 * the pool; Refill then gives cells outside the window the indexes missing from it. LateUpdate
 * leads there after a drag or coast, MoveContent after a snap.
 */
#include "engine/ui/recycling_list.h"

namespace Engine {

int RecyclingList::PoolSize() const {
  // Two more than fit cover the cells cut off at the sides: a view of 1000 with spacing 400 gives
  // 3 + 2 = 5.
  const int fits = static_cast<int>(std::ceil(GetNode().RectSize().x / std::max(spacing, 1.f)));
  return std::min(fits + 2, ItemCount());
}

void RecyclingList::Initialize(IRecyclingDataSource& source) {
  dataSource_ = &source;
  const Vec2 view = GetNode().RectSize();
  content->anchorMin = content->anchorMax = content->pivot = Anchor::Left;
  content->size = {2 * Margin() + static_cast<float>(ItemCount()) * spacing, view.y};
  while (std::ssize(pool_) < PoolSize()) {
    Node& node = Instantiate(*content, cellTemplate);
    node.anchorMin = node.anchorMax = Anchor::Left;
    pool_.push_back({node, node.Components().empty() ? nullptr : node.Components().front().get()});
  }
  // Forgetting the indexes makes Refill call SetCell again even where a cell keeps its record.
  for (PooledCell& cell : pool_) cell.index = -1;
  Refill();
}

float RecyclingList::ContentLeft() const {
  return content->LocalPosition().x - content->RectSize().x * content->pivot.x - GetNode().LocalRect().Center().x;
}

float RecyclingList::DistanceFromCentre(const PooledCell& cell) const { return ContentLeft() + PositionOf(cell.index); }

const RecyclingList::PooledCell* RecyclingList::MiddleCell() const {
  const PooledCell* middle = nullptr;
  for (const PooledCell& cell : pool_)
    if (cell.index >= 0 && (!middle || std::abs(DistanceFromCentre(cell)) < std::abs(DistanceFromCentre(*middle))))
      middle = &cell;
  return middle;
}

int RecyclingList::MiddleIndex() const {
  const PooledCell* middle = MiddleCell();
  return middle ? middle->index : -1;
}

float RecyclingList::GetDistanceToIndex(int index) const {
  if (!content || content->RectSize().x <= GetNode().RectSize().x) return 0;
  return -(ContentLeft() + PositionOf(index));
}

void RecyclingList::SnapStep(float snapSpeed, float seconds) {
  const int middle = MiddleIndex();
  if (middle < 0) return;
  const float distance = GetDistanceToIndex(middle);
  if (std::abs(distance) < 0.01f) return;
  MoveContent(distance * std::clamp(snapSpeed * seconds, 0.f, 1.f));
}

void RecyclingList::MoveContent(float dx) {
  if (!content) return;
  content->position.x += dx;
  velocity = {};
  Refill();
}

void RecyclingList::Refill() {
  const int count = ItemCount(), size = std::ssize(pool_);
  if (!content || count == 0 || size == 0) return;
  // The slot under the view's centre. That view has a margin of 300, so a content left of -1700
  // gives 1400 / 400, slot 3, and five cells take 1 to 5.
  const int centred = static_cast<int>(std::floor((-ContentLeft() - Margin()) / spacing));
  const int first = std::clamp(centred - (size - 1) / 2, 0, std::max(count - size, 0));
  const auto wanted = [&](int index) { return index >= first && index < first + size && index < count; };
  for (int index = first; index < first + size && index < count; ++index) {
    if (std::ranges::any_of(pool_, [&](const PooledCell& cell) { return cell.index == index; })) continue;
    // One is always found: indexes in the pool are distinct, so cells that were all wanted would
    // fill the window and leave none missing.
    auto free = std::ranges::find_if(pool_, [&](const PooledCell& cell) { return !wanted(cell.index); });
    free->index = index;
    free->node->position = {PositionOf(index), 0};
    if (free->cell) dataSource_->SetCell(*free->cell, index);
  }
}

void RecyclingList::LateUpdate() {
  // Moves the content first, so that the cells are chosen for its new position.
  ScrollView::LateUpdate();
  Refill();
}

}  // namespace Engine
