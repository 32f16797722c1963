// The tables that give a block its picture and its colours.
#pragma once

#include "engine/render/sprite.h"
#include "prelude.h"
#include "shared/data/enums.h"

namespace Kestrel {

// Indexed by block value or colour. Entry 0 is the empty cell, and is never drawn at random.
struct ShapeImageLutDataModel {
  static constexpr std::array normalBlockIndexes{1, 2, 3, 4, 5, 6, 7};

  std::vector<Sprite> sprites;

  // An empty sprite outside the table.
  Sprite GetSpriteByIndex(int index) const;
  int GetRandomSpriteIdx() const;
  Sprite GetRandomSprite() const { return GetSpriteByIndex(GetRandomSpriteIdx()); }
  std::vector<Sprite> GetSpritesExcludingFirst() const;
  std::vector<int> GetIndexesExcludingFirst() const;
};

struct ColorPaletteLut {
  struct ColorEntry {
    ShapeColor shapeColor = ShapeColor::Open;
    Color tintColor;
    std::string hsvHexValue;
  };
  std::vector<ColorEntry> paletteEntries;  // In the order of ShapeColor.

  // White when the entry's text is no colour.
  Color GetHsvColor(ShapeColor color) const;
  Color GetTintColor(ShapeColor color) const;
};

}  // namespace Kestrel
