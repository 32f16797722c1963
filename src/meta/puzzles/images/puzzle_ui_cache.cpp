/*
 * Reads block pictures from the atlas pages their sprites share, brings them to cell size and
 * keeps each as an encoded PNG under its position in the block table. GetShapeImagePixels does
 * this on the spot for a whole page, while ReadShapeImagePixels does it ahead, for the asked
 * indices only, and waits for the heavy steps. Both store through Keep, where the first picture to
 * arrive for an index stays. The table is loaded when it is first needed.
 */
#include "meta/puzzles/images/puzzle_ui_cache.h"

#include "engine/io/off_the_frame.h"
#include "engine/io/resources.h"
#include "engine/render/texture.h"
#include "meta/puzzles/images/puzzle_textures.h"

namespace Kestrel {
namespace {

struct ShapeImageLutFile {
  std::vector<std::string> sprites;

  void Members(JsonMembers& m) { JSON_FIELDS(m, sprites); }
};

struct Page {
  std::shared_ptr<const Texture> texture;
  std::vector<int> indices;
  std::vector<std::pair<Vec2i, Vec2i>> blocks;  // {from, size} of each index's picture.
};

// The block pictures share an atlas page: all of those on a picture's page that are `wanted` come from one reading
// of it.
Page PageOf(
    const ShapeImageLutDataModel& table, const Sprite& sprite,
    const std::function<bool(int)>& wanted = [](int) { return true; }) {
  // `indices` and `blocks` grow together, so the picture read from blocks[i] belongs to
  // indices[i]; Keep relies on that pairing.
  Page page{sprite.texture, {}, {}};
  for (int index = 0; index < std::ssize(table.sprites); ++index)
    if (table.sprites[index].texture == sprite.texture && wanted(index)) {
      page.indices.push_back(index);
      page.blocks.push_back(RegionOf(table.sprites[index]));
    }
  return page;
}

// A block of the cells' size is kept as read, not beside a copy of itself.
Bitmap AtCellSize(Bitmap picture) {
  return picture.Size() == Vec2i(PuzzleGameUiCacheState::CellSize)
             ? std::move(picture)
             : picture.Resized(Vec2i(PuzzleGameUiCacheState::CellSize));
}

std::vector<std::string> Encoded(std::span<const Bitmap> pictures) {
  std::vector<std::string> files;
  for (const Bitmap& picture : pictures) files.push_back(picture.EncodePng(Bitmap::kFastPng));
  return files;
}

}  // namespace

std::shared_ptr<const ShapeImageLutDataModel> PuzzleGameUiCacheState::GetShapeImageLutDataModel() {
  if (!Get().shapeImageLutDataModel_) LoadShapeImageLutDataModel();
  return Get().shapeImageLutDataModel_;
}

void PuzzleGameUiCacheState::LoadShapeImageLutDataModel() {
  const auto file =
      ParseJsonOr<ShapeImageLutFile>(Resources::Text("Data/ShapeImagesLut").value_or(""), "ShapeImagesLut");
  auto table = std::make_shared<ShapeImageLutDataModel>();
  // Each name adds one entry, whatever Find gives, so a sprite's index stays its name's position
  // in the file.
  for (const std::string& name : file.sprites) table->sprites.push_back(Sprite::Find(name));
  Get().shapeImageLutDataModel_ = std::move(table);
}

void PuzzleGameUiCacheState::Keep(const std::vector<int>& indices, std::vector<std::string> files) {
  auto& cache = Get().shapeImagePixelsCache_;
  if (!cache) cache.emplace();
  // Stops at the shorter list. try_emplace leaves an index that is already held as it is, so a
  // repeated reading doesn't replace a picture in the cache.
  for (std::size_t at = 0; at < indices.size() && at < files.size(); ++at)
    cache->try_emplace(indices[at], std::make_shared<const std::string>(std::move(files[at])));
}

std::shared_ptr<const std::string> PuzzleGameUiCacheState::GetShapeImagePixels(int spriteIndex) {
  if (const auto& cache = Get().shapeImagePixelsCache_)
    if (const auto found = cache->find(spriteIndex); found != cache->end()) return found->second;
  const std::shared_ptr<const ShapeImageLutDataModel> table = GetShapeImageLutDataModel();
  const Sprite sprite = table->GetSpriteByIndex(spriteIndex);
  if (!sprite) return nullptr;
  const Page page = PageOf(*table, sprite);
  std::vector<Bitmap> pictures = page.texture->Read(page.blocks);
  for (Bitmap& picture : pictures) picture = AtCellSize(std::move(picture));
  Keep(page.indices, Encoded(pictures));
  // The whole page was stored above, not just this picture; at() relies on the asked index being
  // among that page's.
  return Get().shapeImagePixelsCache_->at(spriteIndex);
}

Task<> PuzzleGameUiCacheState::ReadShapeImagePixels(std::set<int> indices) {
  const std::shared_ptr<const ShapeImageLutDataModel> table = GetShapeImageLutDataModel();
  // Looks the cache up anew at each call, since it can be filled or let go while the task waits.
  // With 3 and 5 asked for on one page, the turn for 3 reads both and the turn for 5 is skipped.
  const auto missing = [&](int index) {
    const auto& cache = Get().shapeImagePixelsCache_;
    return indices.contains(index) && table->sprites[index] && !(cache && cache->contains(index));
  };
  for (int index = 0; index < std::ssize(table->sprites); ++index) {
    if (!missing(index)) continue;
    Page page = PageOf(*table, table->sprites[index], missing);
    // Only the blocks are moved out; the page's indices are needed again for Keep.
    const auto pictures = co_await Texture::ReadInBackground(page.texture, std::move(page.blocks), AtCellSize);
    const auto files = std::make_shared<std::vector<std::string>>();
    // The job holds shares of both lists, so neither depends on this coroutine's frame while it
    // encodes.
    co_await OffTheFrame([pictures, files] {
      *files = Encoded(*pictures);
      return std::optional<std::string>();
    });
    Keep(page.indices, std::move(*files));
  }
}

}  // namespace Kestrel
