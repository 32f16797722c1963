#include "shared/data/block_looks.h"

namespace Kestrel {

Sprite ShapeImageLutDataModel::GetSpriteByIndex(int index) const {
  return index >= 0 && index < std::ssize(sprites) ? sprites[index] : Sprite();
}

int ShapeImageLutDataModel::GetRandomSpriteIdx() const {
  return Random::Shared().Next(1, std::max<int>(1, sprites.size()));
}

std::vector<Sprite> ShapeImageLutDataModel::GetSpritesExcludingFirst() const {
  return {sprites.begin() + !sprites.empty(), sprites.end()};
}

std::vector<int> ShapeImageLutDataModel::GetIndexesExcludingFirst() const {
  std::vector<int> indexes;
  for (int i = 1; i < std::ssize(sprites); ++i) indexes.push_back(i);
  return indexes;
}

Color ColorPaletteLut::GetHsvColor(ShapeColor color) const {
  return Color::Parse(paletteEntries.at(static_cast<int>(color)).hsvHexValue).value_or(kWhite);
}

Color ColorPaletteLut::GetTintColor(ShapeColor color) const {
  return paletteEntries.at(static_cast<int>(color)).tintColor;
}

}  // namespace Kestrel
