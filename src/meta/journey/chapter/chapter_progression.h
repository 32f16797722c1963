// The arithmetic of a page picture's progress: which of its cells a level won reveals, the mask of the cells that
// take part, and where a picture lies in its texture. A picture's progress is one value over its cells in raster
// order from the bottom row: cell c covers [c × fraction, (c + 1) × fraction).
#pragma once

#include "engine/render/sprite.h"
#include "prelude.h"

namespace Kestrel {

struct ChapterLevelsData {
  int GeneralSagaLevel = 0;
  int CurrentPageLevel = 0;  // From 1: the level just won, within its page.
  int LevelsInPage = 0;

  int PreviousPageLevel() const { return CurrentPageLevel - 1; }
  bool operator==(const ChapterLevelsData&) const = default;
};

struct PageCellsData {
  float SingleCellFraction = 0;
  int RowsNumber = 0, ColumnsNumber = 0;
};

struct PageHighlightedCellData {
  float ProgressionStartPoint = 0;
  int Index = 0;  // Row × columns + column.
  int Row = 0;    // From the bottom.
  int Column = 0;
};

struct PageHighlightedCellsData {
  std::vector<PageHighlightedCellData> Cells;  // In reveal order.
  float NumberOfCellsPerLevel = 0;
  // The level's cells are the list positions from the start, inclusive, to the end, exclusive.
  int CurrentProgressionStartIndex = 0, CurrentProgressionEndIndex = 0;
  float SingleFillAnimationDuration = 0;
};

inline constexpr float ProgressionEpsilon = 0.0001f;

namespace ChapterProgression {

struct JourneyPageImageCellsDataGenerator {
  // `grid` runs row after row from the top; the cells of value 1 or more are appended bottom row first.
  static void FillWithHighlightedCellsData(std::span<const int> grid, std::vector<PageHighlightedCellData>& buffer,
                                           const PageCellsData& pageCellsData);
};

struct JourneyPageAlphaTextureFactory {
  // Opaque over the cells of value 1 or more, with the grid's top row on the texture's top row; point sampled. None
  // for an empty size.
  static std::shared_ptr<Texture> Create(int rows, int columns, std::span<const int> grid);
};

// Pictures may share a texture four to a texture, two by two; the tiling and offset map the quarter that holds the
// picture onto the whole mask.
struct ChapterProgressionTilingOffsetCalculator {
  static constexpr std::array<float, 2> ThresholdValues{0, 0.5f};
  static constexpr float Epsilon = 0.1f;

  // `uv` is the sprite's corner list, whose fourth is its lower-left corner.
  static bool TryGetTilingOffset(std::span<const Vec2> uv, Vec4& tilingOffset, float xOffsetValue, float yOffsetValue,
                                 const Sprite* sprite);
  static bool TryGetThresholdIndex(float value, int& index);
};

}  // namespace ChapterProgression

// The list positions at which a page level's cells start and end, shared "halves to even" among the page's levels.
PageHighlightedCellsData ShareHighlightedCells(std::vector<PageHighlightedCellData> cells,
                                               const ChapterLevelsData& levels, float singleCellAnimationDuration);

}  // namespace Kestrel
