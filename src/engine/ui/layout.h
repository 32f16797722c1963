// Layouts place a node's active children, near the end of the frame and only when a setting, a size or the set of
// children has changed. A child's position, scale and rotation are no input, so it can be animated where it was put.
// A child keeps its own size unless a LayoutElement, `fill` or a grid's cell says otherwise. One that is stretched
// over its parent in both directions, as a background is, is left alone unless it has a LayoutElement.
//
//   list.Add<Column>(24).fit = Fit::Height;
#pragma once

#include "engine/scene/node.h"

namespace Engine {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;

  Vec2 Size() const { return {left + right, top + bottom}; }
  bool operator==(const Padding&) const = default;
};

// The directions in which a layout sizes its own node to its content.
enum class Fit { None, Width, Height, Both };

// What a child asks of its parent's layout.
class LayoutElement : public Component {
 public:
  bool ignore = false;     // Leaves the child alone.
  Vec2 preferred{-1, -1};  // Replaces the node's own size where it is not negative.
  Vec2 minimum{};
  float flexible = 0;  // Its share of the room left over along a row or column.
};

class Layout : public Component {
 public:
  Padding padding;
  Vec2 align = Anchor::Center;  // Where the content goes when there is room to spare.
  Fit fit = Fit::None;

  // Brings every layout up to date now, for code that must measure before the frame ends.
  static void UpdateAll();
  // How often any layout has been worked out in this run.
  static int ArrangeCount();

 protected:
  struct Item {
    Handle<Node> node;
    Vec2 size, pivot;
    float flexible;
    bool operator==(const Item&) const = default;
  };
  // Whatever else the result depends on.
  using Settings = std::array<float, 6>;

  void OnEnable() override;
  void OnDisable() override;
  virtual Settings CurrentSettings() = 0;
  virtual void Arrange(std::span<Item> items) = 0;
  virtual bool PlacesChildren() const { return true; }
  // Whether this layout decides that size of a child, whatever the child's content.
  virtual bool Dictates(const Node& /*child*/, int /*axis*/) const { return false; }

  // What `fit` asks for, unless the parent's layout has the say.
  bool Fits(int axis) const;
  // Applies `fit`, and gives the rectangle inside the padding, measured from the node's bottom-left corner.
  Rect FitAround(Vec2 contentSize);
  static void Put(Node& child, Vec2 corner, Vec2 size);

 private:
  struct Inputs {
    Padding padding;
    Vec2 align, size;
    Fit fit;
    Settings settings;
    std::vector<Item> items;
    bool operator==(const Inputs&) const = default;
  };
  void Gather(Inputs& inputs);
  bool Refresh();

  Inputs current_{}, arranged_{};
  bool stale_ = true;
};

class LinearLayout : public Layout {
 public:
  float spacing;
  bool fill = false;  // Stretches the children across: to a row's height or a column's width.

 protected:
  LinearLayout(int axis, float spacing) : spacing(spacing), axis_(axis) {}
  Settings CurrentSettings() override { return {spacing, static_cast<float>(fill)}; }
  void Arrange(std::span<Item> items) override;
  bool Dictates(const Node& child, int axis) const override;

 private:
  int axis_;
};

// Left to right.
class Row : public LinearLayout {
 public:
  explicit Row(float spacing = 0) : LinearLayout(0, spacing) {}
};

// Top to bottom.
class Column : public LinearLayout {
 public:
  explicit Column(float spacing = 0) : LinearLayout(1, spacing) {}
};

// Equal cells, in reading order.
class GridLayout : public Layout {
 public:
  explicit GridLayout(Vec2 cellSize = {100, 100}, int columns = 0, Vec2 spacing = {})
      : cellSize(cellSize), columns(columns), spacing(spacing) {}

  Vec2 cellSize;
  int columns;  // 0 for as many as the width holds.
  Vec2 spacing;

 protected:
  Settings CurrentSettings() override;
  void Arrange(std::span<Item> items) override;
  bool Dictates(const Node&, int) const override { return true; }
};

// Sizes its node to the Text on it: the width of the unwrapped text, or the height at the node's width.
class TextFit : public Layout {
 public:
  explicit TextFit(Fit directions = Fit::Both) { fit = directions; }

 protected:
  Settings CurrentSettings() override;
  void Arrange(std::span<Item>) override;
  bool PlacesChildren() const override { return false; }
};

}  // namespace Engine
