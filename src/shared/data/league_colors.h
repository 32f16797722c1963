// The colours that a league can be played for.
#pragma once

#include "prelude.h"

namespace Kestrel {

namespace LeaderboardsModule::Configs {

// Not in the order of the shapes' colours.
enum class ColorName { Red, Orange, Yellow, Green, Blue, Purple, Pink };
ENUM_NAMES(ColorName, Red, Orange, Yellow, Green, Blue, Purple, Pink)

// The colour that a colour tag of a league text takes; opaque white when made.
struct ColorMapping {
  ColorName Name{};
  Color Value;
};

}  // namespace LeaderboardsModule::Configs

// The league tiles' gradient materials and the colours of the league texts' colour tags.
struct TintableTileProfileSet {
  // One for each ColorName, in its order; a new set has seven empty slots.
  std::vector<std::shared_ptr<Material>> materials = std::vector<std::shared_ptr<Material>>(7);
  std::vector<LeaderboardsModule::Configs::ColorMapping> colorMappings;
};

}  // namespace Kestrel
