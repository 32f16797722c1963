// What the builders of puzzle images keep between pieces and puzzles: the block pictures' pixels by sprite index and
// the block table they come from.
#pragma once

#include "engine/render/bitmap.h"
#include "prelude.h"
#include "shared/data/block_looks.h"

namespace Kestrel {

class PuzzleGameUiCacheState : public StaticState<PuzzleGameUiCacheState> {
 public:
  // The side of a cell in every piece image, and of a block picture.
  static constexpr int CellSize = 128;

  // The shipped table "Data/ShapeImagesLut": {"sprites": [art name, ...]} by block index. Loaded on first use.
  static std::shared_ptr<const ShapeImageLutDataModel> GetShapeImageLutDataModel();
  static void LoadShapeImageLutDataModel();
  // The block picture of that index at CellSize, read once and kept as a PNG file, which holds a few kilobytes against
  // the 64 kB of its pixels: a piece decodes the blocks it paints with as it is written. Null where the table has none.
  // Shared, so that a piece being written on the file worker keeps its blocks after the cache lets them go.
  static std::shared_ptr<const std::string> GetShapeImagePixels(int spriteIndex);
  // Makes the block pictures of those indices that are not held yet, as GetShapeImagePixels would, with the decoding,
  // the stretching and the encoding off the frame and off the file worker's line, so that neither a frame nor a file
  // operation waits for a page of them.
  static Task<> ReadShapeImagePixels(std::set<int> indices);
  // Lets the block pictures go once a puzzle's pieces are cut; the next cut reads them again.
  static void ForgetShapeImagePixels() { Get().shapeImagePixelsCache_.reset(); }
  static bool HoldsShapeImagePixels() { return Get().shapeImagePixelsCache_.has_value(); }
  static std::vector<int> HeldShapeImages() {
    std::vector<int> held;
    if (const auto& cache = Get().shapeImagePixelsCache_)
      for (const auto& [index, file] : *cache) held.push_back(index);
    return held;
  }

 private:
  static void Keep(const std::vector<int>& indices, std::vector<std::string> files);

  std::shared_ptr<const ShapeImageLutDataModel> shapeImageLutDataModel_;
  std::optional<std::map<int, std::shared_ptr<const std::string>>> shapeImagePixelsCache_;
};

}  // namespace Kestrel
