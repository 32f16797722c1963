// What a tool's inspection window needs of the kit: a marker for the objects to show, and a zoomed drawing region.
// Window coordinates have y pointing down, so a rectangle's `min` is its top-left corner.
// The kit offers this to games; this game does not use it.
#pragma once

#include "prelude.h"

namespace Corvane::Ui {

class VisualObjectDebugger : public Component {};

inline constexpr std::array<std::string_view, 5> FontSizes{"8", "16", "24", "32", "48"};

class VozazozodeGUI : public StaticState<VozazozodeGUI> {
 public:
  static constexpr float WindowTabHeight = 21;

  // What the window draws with.
  Affine matrix;
  std::optional<Rect> clip;

  static Vec2 TopLeft(const Rect& rect) { return rect.min; }
  static Rect GetScaledRect(const Rect& rect, float scale, Vec2 pivotPoint) {
    return {pivotPoint + (rect.min - pivotPoint) * scale, pivotPoint + (rect.max - pivotPoint) * scale};
  }

  // Regions do not nest.
  void BeginScaledRegion(const Rect& region, float scale) {
    const Rect area = GetScaledRect(region, 1 / scale, TopLeft(region));
    const Vec2 belowTabs{0, WindowTabHeight};
    clip = Rect{area.min + belowTabs, area.max + belowTabs};
    previousMatrix_ = matrix;
    matrix = Affine::From(TopLeft(*clip) * (1 - scale), 0, Vec2(scale)) * matrix;
  }
  void EndScaledRegion() {
    matrix = previousMatrix_;
    clip.reset();
  }

 private:
  Affine previousMatrix_;
};

}  // namespace Corvane::Ui
