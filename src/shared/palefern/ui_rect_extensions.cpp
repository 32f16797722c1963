/*
 * Builds rectangles from nodes and compares them. There are three sources: size and world scale
 * around the world position, the same in screen space with the pivot counted in, and two opposite
 * world corners. Each test builds both of its rectangles in the same way, since screen space has y
 * running down and cannot be mixed with the others.
 */
#include "shared/palefern/ui_rect_extensions.h"

namespace Palefern::UiRectExtensions {
namespace {

// Sorts each axis by itself: min (4, 0) and max (1, 2) become (1, 0) and (4, 2).
Rect Ordered(const Rect& rect) { return {glm::min(rect.min, rect.max), glm::max(rect.min, rect.max)}; }

Rect CornerRect(const Node& node) {
  const auto corners = node.WorldCorners();
  return {corners[0], corners[2]};
}

bool Encloses(const Rect& outer, const Rect& inner) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}

}  // namespace

Rect WorldRect(const Node& node) { return Rect::Around(node.WorldPosition(), node.size * node.WorldScale()); }

bool Overlaps(const Node& source, const Node& target, bool allowInverse) {
  const Rect a = WorldRect(source), b = WorldRect(target);
  return allowInverse ? Ordered(a).Overlaps(Ordered(b)) : a.Overlaps(b);
}

Rect GetScreenSpaceRect(const Node& node, float scaleOffset) {
  const Vec2 size = node.RectSize() * node.WorldScale() * scaleOffset, position = node.WorldPosition();
  // The y axis is flipped, so the top edge is found from the part above the pivot. On a screen
  // 1000 high, a node at y 300 with height 100 and pivot 0.5 has its top at 1000 - 300 - 50 = 650
  // and its bottom at 750.
  const Vec2 corner{position.x - size.x * node.pivot.x, kScreenSize.y - position.y - size.y * (1 - node.pivot.y)};
  return {corner, corner + size};
}

bool UiRectOverlapsInScreenSpace(const Node& a, const Node& b) {
  return GetScreenSpaceRect(a).Overlaps(GetScreenSpaceRect(b));
}

bool UiRectContainsInScreenSpace(const Node& source, const Node& target, float sourceScaleOffset,
                                 float targetScaleOffset) {
  return Encloses(GetScreenSpaceRect(source, sourceScaleOffset), GetScreenSpaceRect(target, targetScaleOffset));
}

bool DoUiRectsIntersect(const Node& a, const Node& b) { return CornerRect(a).Overlaps(CornerRect(b)); }

bool DoesEncapsulateCenter(const Node& source, const Node& target) {
  const Vec2 center = target.WorldPosition();
  // A rectangle of no size makes the containment test a point test, in which a centre on the edge
  // counts as inside.
  return Encloses(CornerRect(source), {center, center});
}

void ClearChildren(Node& parent) {
  // Walks a snapshot, so that destroying children cannot upset the iteration. An entry may be gone
  // by its turn, hence the check.
  const auto children = parent.ChildrenSnapshot();
  for (auto child = children.rbegin(); child != children.rend(); ++child)
    if (*child) (*child)->Destroy();
}

}  // namespace Palefern::UiRectExtensions
