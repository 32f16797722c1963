/*
 * Keeps a list of the enabled layouts and rearranges those whose inputs differ from the last time.
 * UpdateAll goes over the list until a pass changes nothing or the limit is reached. Refresh
 * gathers a layout's inputs, compares them and calls the subclass's Arrange, which sizes the node
 * through FitAround and, where it has children to place, sets them through Put. Those sizes may be
 * inputs of other layouts, which is why one pass may not be enough.
 */
#include "engine/ui/layout.h"

#include "engine/scene/app.h"
#include "engine/ui/text.h"

namespace Engine {
namespace {

// A change travels one level of nesting in each pass.
constexpr int kMostPasses = 32;

struct Layouts : StaticState<Layouts> {
  void Init() { AppEvents::Get().OnLayout.Subscribe(*this, &Layout::UpdateAll); }

  std::vector<Handle<Layout>> enabled;
  int arrangeCount = 0;
};

const LayoutElement* ElementOf(const Node& node) {
  const auto* element = node.Get<LayoutElement>();
  return element && element->IsEnabled() ? element : nullptr;
}

bool TakesPart(const Node& child) {
  if (!child.IsActiveSelf() || child.IsBeingDestroyed()) return false;
  if (const auto* element = ElementOf(child)) return !element->ignore;
  return child.anchorMin.x == child.anchorMax.x || child.anchorMin.y == child.anchorMax.y;
}

}  // namespace

void Layout::OnEnable() {
  Layouts::Get().enabled.push_back(this);
  // Forces one arrangement even if the inputs equal the stored ones, as children may have been
  // moved while the layout was off.
  stale_ = true;
}

void Layout::OnDisable() {
  std::erase_if(Layouts::Get().enabled, [&](const Handle<Layout>& layout) { return !layout || layout.Get() == this; });
}

int Layout::ArrangeCount() { return Layouts::Get().arrangeCount; }

void Layout::UpdateAll() {
  bool changed = true;
  for (int pass = 0; changed && pass < kMostPasses; ++pass) {
    changed = false;
    // `|=` does not short-circuit, so the remaining layouts are still refreshed after one has
    // changed.
    for (const Handle<Layout>& layout : Layouts::Get().enabled) changed |= layout && layout->Refresh();
  }
}

bool Layout::Refresh() {
  Gather(current_);
  if (!std::exchange(stale_, false) && current_ == arranged_) return false;
  ++Layouts::Get().arrangeCount;
  Arrange(current_.items);
  // Afterwards, so that the sizes it has just set do not count as a change.
  Gather(arranged_);
  return true;
}

void Layout::Gather(Inputs& inputs) {
  inputs.padding = padding;
  inputs.align = align;
  inputs.size = GetNode().RectSize();
  inputs.fit = fit;
  inputs.settings = CurrentSettings();
  inputs.items.clear();
  // TextFit stops here: it has no items, and its text is noticed through the settings.
  if (!PlacesChildren()) return;

  for (const auto& child : GetNode().Children()) {
    if (!TakesPart(*child)) continue;
    Item item{*child, child->RectSize(), child->pivot, 0};
    const LayoutElement* element = ElementOf(*child);
    for (int axis : {0, 1}) {
      // A size that this layout sets itself counts as 0, or its own result would return as an
      // input and the content could never shrink. A flexible child in a row with a preferred width
      // of 80 counts as 80, however wide it was last made.
      if (Dictates(*child, axis)) item.size[axis] = 0;
      if (element && element->preferred[axis] >= 0) item.size[axis] = element->preferred[axis];
    }
    if (element) {
      item.size = glm::max(item.size, element->minimum);
      item.flexible = std::max(element->flexible, 0.f);
    }
    inputs.items.push_back(std::move(item));
  }
}

// Where the parent's layout dictates the size, or takes it from a preferred size, this one must
// not write it too, or the two could overwrite each other in every pass.
bool Layout::Fits(int axis) const {
  if (fit != Fit::Both && fit != (axis == 0 ? Fit::Width : Fit::Height)) return false;
  const Node& node = GetNode();
  const Layout* outer = node.Parent() ? node.Parent()->Get<Layout>() : nullptr;
  if (!outer || !outer->IsEnabled() || !outer->PlacesChildren() || !TakesPart(node)) return true;
  const LayoutElement* element = ElementOf(node);
  return !outer->Dictates(node, axis) && !(element && element->preferred[axis] >= 0);
}

Rect Layout::FitAround(Vec2 contentSize) {
  Node& node = GetNode();
  const Vec2 low{padding.left, padding.bottom}, high{padding.right, padding.top};
  const LayoutElement* element = ElementOf(node);
  const Vec2 wanted = glm::max(contentSize + low + high, element ? element->minimum : Vec2{});
  const Vec2 parentSize = node.Parent() ? node.Parent()->RectSize() : kScreenSize;
  // The span between the anchors adds to `size`, so it comes off here: 300 wanted in a parent 400
  // wide, with anchors at 0 and 0.5, gives 300 - 200 = 100.
  for (int axis : {0, 1})
    if (Fits(axis)) node.size[axis] = wanted[axis] - (parentSize * (node.anchorMax - node.anchorMin))[axis];
  return {low, node.RectSize() - high};
}

void Layout::Put(Node& child, Vec2 corner, Vec2 size) {
  // Turns a corner measured from the parent's bottom-left into the pivot's offset from its centre:
  // corner 10, size 100 and pivot 0.5 in a parent 200 wide give 10 + 50 - 100 = -40.
  child.Place(Anchor::Center, corner + size * child.pivot - child.Parent()->RectSize() * 0.5f, size);
}

bool LinearLayout::Dictates(const Node& child, int axis) const {
  if (axis != axis_) return fill;
  const LayoutElement* element = ElementOf(child);
  return element && element->flexible > 0;
}

void LinearLayout::Arrange(std::span<Item> items) {
  const int along = axis_, across = 1 - axis_;
  Vec2 content{};
  float flexible = 0;
  for (const Item& item : items) {
    content[along] += item.size[along];
    content[across] = std::max(content[across], item.size[across]);
    flexible += item.flexible;
  }
  if (!items.empty()) content[along] += spacing * (items.size() - 1);
  // Children that take their size from this node cannot give it one.
  if (fill) content[across] = (GetNode().RectSize() - padding.Size())[across];

  const Rect inner = FitAround(content);
  const float spare = inner.Size()[along] - content[along];
  // Flexible children take all the spare room, which leaves none for `align`. With 100 to spare,
  // shares of 1 and 3 get 25 and 75. Children that overflow are not shrunk; the negative spare
  // then shifts them by `align`.
  const float shared = flexible > 0 ? std::max(spare, 0.f) : 0;
  float cursor = inner.min[along] + (spare - shared) * align[along];
  // From the left or the bottom, so a column's children come last first.
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[along == 0 ? i : items.size() - 1 - i];
    Vec2 size = item.size, corner;
    if (item.flexible > 0) size[along] += shared * item.flexible / flexible;
    if (fill) size[across] = inner.Size()[across];
    corner[along] = cursor;
    corner[across] = inner.min[across] + (inner.Size()[across] - size[across]) * align[across];
    Put(*item.node, corner, size);
    cursor += size[along] + spacing;
  }
}

// Refresh notices a change only in what is gathered, so any new field that Arrange reads belongs
// here too, within the six values.
Layout::Settings GridLayout::CurrentSettings() {
  return {cellSize.x, cellSize.y, static_cast<float>(columns), spacing.x, spacing.y};
}

void GridLayout::Arrange(std::span<Item> items) {
  const int count = static_cast<int>(items.size());
  const Vec2 step = cellSize + spacing;
  const float width = GetNode().RectSize().x - padding.Size().x;
  // A grid that fits its own width has no width to wrap at, so it makes one row. Otherwise the
  // last cell needs no spacing after it, so one is added back: width 320, cells of 100 and spacing
  // 10 give 330.01 / 110, so 3. The 0.01 keeps rounding from losing a column.
  const int perRow = columns > 0 ? columns : Fits(0) ? count : FloorToInt((width + spacing.x + 0.01f) / step.x);
  const int across = std::clamp(perRow, 1, std::max(count, 1));
  const Vec2 content = count > 0 ? step * Vec2(across, (count + across - 1) / across) - spacing : Vec2{};

  const Rect inner = FitAround(content);
  // The bottom-left corner of the top row's first cell; later rows step down from it.
  const Vec2 first = inner.min + (inner.Size() - content) * align + Vec2(0, content.y - cellSize.y);
  for (int i = 0; i < count; ++i) Put(*items[i].node, first + step * Vec2(i % across, -(i / across)), cellSize);
}

Layout::Settings TextFit::CurrentSettings() {
  auto* text = GetNode().Get<Text>();
  const Vec2 size = text ? text->PreferredSize(Fits(0) ? 0 : GetNode().RectSize().x) : Vec2{};
  return {size.x, size.y};
}

void TextFit::Arrange(std::span<Item>) {
  const Settings size = CurrentSettings();
  FitAround({size[0], size[1]});
}

}  // namespace Engine
