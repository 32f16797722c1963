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

std::shared_ptr<const Bitmap> PuzzleGameUiCacheState::GetShapeImagePixels(int spriteIndex) {
  auto& cache = Get().shapeImagePixelsCache_;
  if (!cache) cache.emplace();
  if (const auto found = cache->find(spriteIndex); found != cache->end()) return found->second;
  const std::shared_ptr<const ShapeImageLutDataModel> table = GetShapeImageLutDataModel();
  const Sprite sprite = table->GetSpriteByIndex(spriteIndex);
  if (!sprite) return nullptr;
  // The block pictures share an atlas page: all of them come from one reading of it.
  std::vector<int> indices;
  std::vector<std::pair<Vec2i, Vec2i>> blocks;
  for (int index = 0; index < std::ssize(table->sprites); ++index)
    if (table->sprites[index].texture == sprite.texture) {
      indices.push_back(index);
      blocks.push_back(RegionOf(table->sprites[index]));
    }
  std::vector<Bitmap> pictures = sprite.texture->Read(blocks);
  for (std::size_t at = 0; at < indices.size(); ++at) {
    Bitmap& picture = pictures[at];
    // A block of the cells' size is kept as read, not beside a copy of itself.
    cache->try_emplace(indices[at], std::make_shared<const Bitmap>(picture.Size() == Vec2i(CellSize)
                                                                       ? std::move(picture)
                                                                       : picture.Resized(Vec2i(CellSize))));
  }
  return cache->at(spriteIndex);
}

}  // namespace Kestrel
