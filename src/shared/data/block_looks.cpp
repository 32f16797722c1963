/*
 * Looks up a block's sprite, empty for an index outside the table, and its tint, where such a
 * colour throws.
 */
#include "shared/data/block_looks.h"

namespace Kestrel {

Sprite ShapeImageLutDataModel::GetSpriteByIndex(int index) const {
  return index >= 0 && index < std::ssize(sprites) ? sprites[index] : Sprite();
}

Color ColorPaletteLut::GetTintColor(ShapeColor color) const {
  return paletteEntries.at(static_cast<int>(color)).tintColor;
}

}  // namespace Kestrel
