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

const Bitmap* PuzzleGameUiCacheState::GetShapeImagePixels(int spriteIndex) {
  auto& cache = Get().shapeImagePixelsCache_;
  if (!cache) cache.emplace();
  if (const auto found = cache->find(spriteIndex); found != cache->end()) return &found->second;
  const Sprite sprite = GetShapeImageLutDataModel()->GetSpriteByIndex(spriteIndex);
  if (!sprite) return nullptr;
  return &cache->emplace(spriteIndex, ReadSpritePixels(sprite).Resized(Vec2i(CellSize))).first->second;
}

}  // namespace Kestrel
