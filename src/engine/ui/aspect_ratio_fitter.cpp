#include "engine/ui/aspect_ratio_fitter.h"

#include "engine/scene/node.h"

namespace Engine {

void AspectRatioFitter::Fit() {
  if (aspectMode == Mode::None || !(aspectRatio > 0)) return;
  Node& node = GetNode();
  const Vec2 current = node.RectSize();
  Vec2 wanted = current;
  if (aspectMode == Mode::WidthControlsHeight)
    wanted.y = current.x / aspectRatio;
  else
    wanted.x = current.y * aspectRatio;
  // The size adds to the span between the anchors.
  if (wanted != current) node.size += wanted - current;
}

}  // namespace Engine
