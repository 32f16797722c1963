// Keeps a node's rectangle in one proportion: one side follows the other. It acts as a layout does, near the end of
// the frame, so the side that controls may be set, animated or laid out by a parent in the meantime.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace Engine {

class AspectRatioFitter : public Component {
 public:
  enum class Mode { None, WidthControlsHeight, HeightControlsWidth };

  Mode aspectMode = Mode::None;
  float aspectRatio = 1;  // Width over height.

  // Brings the node into proportion now.
  void Fit();

 private:
  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }
};

}  // namespace Engine
