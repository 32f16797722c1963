/*
 * Turns a page's grid into the numbers that a reveal runs on. The grid comes in from the top row
 * while cell indices count from the bottom, so both the cell list and the mask flip the rows.
 * ShareHighlightedCells then finds the run of that list that one level reveals, and the tiling
 * calculator places the mask over a picture inside its texture. Nothing here keeps state between
 * calls.
 */
#include "meta/journey/chapter/chapter_progression.h"

#include "engine/render/texture.h"
#include "shared/palefern/image_extensions.h"

namespace Kestrel {
namespace ChapterProgression {

void JourneyPageImageCellsDataGenerator::FillWithHighlightedCellsData(std::span<const int> grid,
                                                                      std::vector<PageHighlightedCellData>& buffer,
                                                                      const PageCellsData& pageCellsData) {
  const int rows = pageCellsData.RowsNumber, columns = pageCellsData.ColumnsNumber;
  for (int r = rows - 1; r >= 0; --r) {
    // With 3 rows of 4, grid entry 9 is r = 2, c = 1: row 0, index 1, starting at 1/12.
    const int row = rows - 1 - r;
    for (int c = 0; c < columns; ++c) {
      const std::size_t entry = static_cast<std::size_t>(columns * r + c);
      // Entries beyond a short grid count as not highlighted.
      if (entry >= grid.size() || grid[entry] < 1) continue;
      const int index = columns * row + c;
      buffer.push_back({pageCellsData.SingleCellFraction * static_cast<float>(index), index, row, c});
    }
  }
}

std::shared_ptr<Texture> JourneyPageAlphaTextureFactory::Create(int rows, int columns, std::span<const int> grid) {
  if (rows <= 0 || columns <= 0) return nullptr;
  Bitmap mask({columns, rows}, PixelFormat::Alpha);
  for (int i = 0; i < std::ssize(grid); ++i)
    mask.Set({i % columns, rows - 1 - i / columns}, kWhite.WithAlpha(grid[i] >= 1 ? 1 : 0));
  return std::make_shared<Texture>(std::move(mask), TextureFilter::Point);
}

bool ChapterProgressionTilingOffsetCalculator::TryGetTilingOffset(std::span<const Vec2> uv, Vec4& tilingOffset,
                                                                  float xOffsetValue, float yOffsetValue,
                                                                  const Sprite* sprite) {
  tilingOffset = Vec4(0);
  int x = -1, y = -1;
  if (uv.size() < 4 || !TryGetThresholdIndex(uv[3].x, x) || !TryGetThresholdIndex(uv[3].y, y)) return false;
  if (sprite && Palefern::SpriteAtlasUtils::IsOnlySpriteInAtlas(*sprite, 10)) {
    tilingOffset = {1, 1, 0, 0};
    return true;
  }
  // A lower-left corner at (0.5, 0) gives x = 1, y = 0 and, with values of 2, the result (2, 2,
  // -1, 0): 0.5 × 2 - 1 = 0 and 1 × 2 - 1 = 1, so the quarter spans the mask.
  tilingOffset = {xOffsetValue, yOffsetValue, -static_cast<float>(x), -static_cast<float>(y)};
  return true;
}

bool ChapterProgressionTilingOffsetCalculator::TryGetThresholdIndex(float value, int& index) {
  for (index = 0; index < std::ssize(ThresholdValues); ++index)
    if (std::abs(value - ThresholdValues[index]) < Epsilon) return true;
  index = -1;
  return false;
}

}  // namespace ChapterProgression

PageHighlightedCellsData ShareHighlightedCells(std::vector<PageHighlightedCellData> cells,
                                               const ChapterLevelsData& levels, float singleCellAnimationDuration) {
  // A page without levels shares nothing out, where the division would give no number at all.
  const float perLevel =
      levels.LevelsInPage > 0 ? static_cast<float>(cells.size()) / static_cast<float>(levels.LevelsInPage) : 0;
  // The product in single precision, rounded to the nearest with halves to the even neighbour.
  const auto bound = [perLevel](int level) {
    const float product = perLevel * static_cast<float>(level);
    return static_cast<int>(std::nearbyint(product));
  };
  // A level starts where the one before it ends, by the same rounding, so no cell falls between
  // two levels or into both. Ten cells over 4 levels give 2.5 each and the bounds 0, 2, 5, 8, 10.
  return {std::move(cells), perLevel, bound(levels.PreviousPageLevel()), bound(levels.CurrentPageLevel),
          singleCellAnimationDuration};
}

}  // namespace Kestrel
