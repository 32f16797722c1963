#include "meta/puzzles/images/puzzle_ui_cache.h"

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

// The block pictures share an atlas page: all of those on a picture's page come from one reading of it.
Page PageOf(const ShapeImageLutDataModel& table, const Sprite& sprite) {
  Page page{sprite.texture, {}, {}};
  for (int index = 0; index < std::ssize(table.sprites); ++index)
    if (table.sprites[index].texture == sprite.texture) {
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

}  // namespace

std::shared_ptr<const ShapeImageLutDataModel> PuzzleGameUiCacheState::GetShapeImageLutDataModel() {
  if (!Get().shapeImageLutDataModel_) LoadShapeImageLutDataModel();
  return Get().shapeImageLutDataModel_;
}

void PuzzleGameUiCacheState::LoadShapeImageLutDataModel() {
  const auto file =
      ParseJsonOr<ShapeImageLutFile>(Resources::Text("Data/ShapeImagesLut").value_or(""), "ShapeImagesLut");
  auto table = std::make_shared<ShapeImageLutDataModel>();
  for (const std::string& name : file.sprites) table->sprites.push_back(Sprite::Find(name));
  Get().shapeImageLutDataModel_ = std::move(table);
}

void PuzzleGameUiCacheState::Keep(const std::vector<int>& indices, std::vector<Bitmap> pictures) {
  auto& cache = Get().shapeImagePixelsCache_;
  if (!cache) cache.emplace();
  for (std::size_t at = 0; at < indices.size() && at < pictures.size(); ++at)
    cache->try_emplace(indices[at], std::make_shared<const Bitmap>(std::move(pictures[at])));
}

std::shared_ptr<const Bitmap> PuzzleGameUiCacheState::GetShapeImagePixels(int spriteIndex) {
  if (const auto& cache = Get().shapeImagePixelsCache_)
    if (const auto found = cache->find(spriteIndex); found != cache->end()) return found->second;
  const std::shared_ptr<const ShapeImageLutDataModel> table = GetShapeImageLutDataModel();
  const Sprite sprite = table->GetSpriteByIndex(spriteIndex);
  if (!sprite) return nullptr;
  const Page page = PageOf(*table, sprite);
  std::vector<Bitmap> pictures = page.texture->Read(page.blocks);
  for (Bitmap& picture : pictures) picture = AtCellSize(std::move(picture));
  Keep(page.indices, std::move(pictures));
  return Get().shapeImagePixelsCache_->at(spriteIndex);
}

Task<> PuzzleGameUiCacheState::ReadShapeImagePixels() {
  const std::shared_ptr<const ShapeImageLutDataModel> table = GetShapeImageLutDataModel();
  for (int index = 0; index < std::ssize(table->sprites); ++index) {
    const auto& cache = Get().shapeImagePixelsCache_;
    if (!table->sprites[index] || (cache && cache->contains(index))) continue;
    Page page = PageOf(*table, table->sprites[index]);
    const auto pictures = co_await Texture::ReadInBackground(page.texture, std::move(page.blocks), AtCellSize);
    Keep(page.indices, *pictures);
  }
}

}  // namespace Kestrel
