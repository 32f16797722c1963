// The colours that a league can be played for.
#pragma once

#include "prelude.h"

namespace Kestrel {

enum class ColorName { Red, Orange, Yellow, Green, Blue, Purple, Pink };
ENUM_NAMES(ColorName, Red, Orange, Yellow, Green, Blue, Purple, Pink)

// The league tiles' gradient materials and the colours of the league texts' colour tags.
struct TintableTileProfileSet {
  // One for each ColorName, in its order; a new set has seven empty slots.
  std::vector<std::shared_ptr<Material>> materials = std::vector<std::shared_ptr<Material>>(7);
  std::vector<std::pair<ColorName, Color>> colorMappings;
};

}  // namespace Kestrel
