// Rectangle tests on nodes, in the world and on the screen. Rectangles that only touch do not overlap, but containing
// includes the edges.
// The library offers these to games; this game calls only some of them.
#pragma once

#include "prelude.h"

namespace Palefern::UiRectExtensions {

// The node's `size` at its world scale, centred on its world position whatever the pivot.
Rect WorldRect(const Node& node);
// Of the two WorldRects. A mirrored one has a negative size, and counts as its area only with `allowInverse`.
bool Overlaps(const Node& source, const Node& target, bool allowInverse = false);

// From the screen's top-left corner with y down, grown about the pivot by `scaleOffset`.
Rect GetScreenSpaceRect(const Node& node, float scaleOffset = 1);
bool UiRectOverlapsInScreenSpace(const Node& a, const Node& b);
bool UiRectContainsInScreenSpace(const Node& source, const Node& target, float sourceScaleOffset = 1,
                                 float targetScaleOffset = 1);

inline std::array<Vec2, 4> GetCornerPositions(const Node& node) { return node.WorldCorners(); }
inline Rect GetBounds(const Node& node) { return node.WorldRect(); }
// These two go by the bottom-left and top-right world corners.
bool DoUiRectsIntersect(const Node& a, const Node& b);
bool DoesEncapsulateCenter(const Node& source, const Node& target);

// From the last child to the first.
void ClearChildren(Node& parent);
// An instance of a loaded asset holds what it uses, so releasing it is destroying it.
inline void ClearAddressableChildren(Node& parent) { ClearChildren(parent); }

}  // namespace Palefern::UiRectExtensions
