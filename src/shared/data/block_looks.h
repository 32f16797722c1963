// The tables that give a block its picture and its colours.
#pragma once

#include "engine/render/sprite.h"
#include "prelude.h"
#include "shared/data/enums.h"

namespace Kestrel {

// Indexed by block value or colour. Entry 0 is the empty cell.
struct ShapeImageLutDataModel {
  static constexpr std::array normalBlockIndexes{1, 2, 3, 4, 5, 6, 7};

  std::vector<Sprite> sprites;

  // An empty sprite outside the table.
  Sprite GetSpriteByIndex(int index) const;
};

struct ColorPaletteLut {
  struct ColorEntry {
    ShapeColor shapeColor = ShapeColor::Open;
    Color tintColor;
    std::string hsvHexValue;
  };
  std::vector<ColorEntry> paletteEntries;  // In the order of ShapeColor.

  Color GetTintColor(ShapeColor color) const;
};

}  // namespace Kestrel
