// A tile's marker of the goal that it counts for, where the marker places itself on the layered engine's board
// rather than being moved there as a plain node: a butterfly's also goes under the other markers.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct ISelfPlacedTargetIndicator {
  virtual ~ISelfPlacedTargetIndicator() = default;
  virtual void SetTargetIndicatorAnchored(Vec2 anchoredPosition) = 0;
};

}  // namespace Kestrel
