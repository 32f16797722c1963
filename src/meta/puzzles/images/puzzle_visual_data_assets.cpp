/*
 * Sorts a loaded bundle's sprites into named members and gathers pictures that are drawn together
 * onto shared pages. The chest's parts are packed as soon as they are assigned; a puzzle's pieces
 * are packed on request, after the missing ones are read from their files. Packing replaces the
 * sprites held here, and if it throws, the error is logged and the separate pictures stay in use.
 */
#include "meta/puzzles/images/puzzle_visual_data_assets.h"

#include "engine/render/sprite_pages.h"
#include "meta/puzzles/images/puzzle_textures.h"
#include "shared/data/puzzles.h"
#include "shared/services/logger.h"

namespace Kestrel {

void GachaVisualDataRuntimeAssets::AssignAsset(const BundleAsset& asset) {
  if (!asset.sprite) return;
  if (asset.name == ChestBaseImageKey) CrateBase = asset.sprite;
  if (asset.name == ChestBaseBackImageKey) CrateBaseBack = asset.sprite;
  if (asset.name == ChestLidOpenImageKey) CrateOpenedLid = asset.sprite;
  if (asset.name == ChestLidClosedImageKey) CrateClosedLid = asset.sprite;
}

// A chest's pictures lie one over another, so on one page they draw in one batch rather than a draw call each.
void GachaVisualDataRuntimeAssets::OnAssigned() {
  // These point at the members themselves, so the loop after packing writes to them; `pictures`,
  // `sizes` and `packed` follow the same order.
  const std::array parts{&CrateBase, &CrateBaseBack, &CrateClosedLid, &CrateOpenedLid};
  std::vector<Sprite> pictures;
  std::vector<Vec2i> sizes;
  for (const Sprite* part : parts) {
    // All or nothing: one part that is missing, unreadable or mipmapped leaves all four on their
    // own textures.
    if (!*part || !part->texture->IsReadable() || part->texture->filter == TextureFilter::Mipmapped) return;
    pictures.push_back(*part);
    sizes.push_back(RegionOf(*part).second);
  }
  try {
    // Made again from the bundle's pictures whenever the page is drawn, as they are.
    const std::vector<Sprite> packed =
        PackSprites(sizes, [pictures](std::size_t i) { return ReadSpritePixels(pictures[i]); });
    for (std::size_t i = 0; i < parts.size(); ++i) {
      Sprite& part = *parts[i];
      // Only the texture and its uv change. Size, border and opacity stay the part's own, so it is
      // laid out as before.
      part = {packed[i].texture, packed[i].uv, part.size, part.border, part.opaque};
    }
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(
        fmt::format("[GachaVisualDataRuntimeAssets][OnAssigned] -> {}: {}", BundleID, error.what()));
  }
}

void PuzzleVisualDataRuntimeAssets::AssignAsset(const BundleAsset& asset) {
  if (!asset.sprite) return;
  if (asset.name == PuzzleImageKey) MaskImage = asset.sprite;
  if (asset.name == PuzzleRevealImageKey) RevealImage = asset.sprite;
}

// One sprite is held whatever the id, so once it is loaded `puzzleId` no longer matters until the
// sprite is deleted or set. An empty result counts as not loaded, and the next call looks for the
// file again.
Sprite PuzzleVisualDataRuntimeAssets::GetProgressSprite(const std::string& puzzleId) {
  if (!progressSprite_) LoadProgressSprite(puzzleId);
  return progressSprite_;
}

void PuzzleVisualDataRuntimeAssets::LoadProgressSprite(const std::string& puzzleId) {
  progressSprite_ = GetSpriteForPuzzlePieceQry::Execute(puzzleId, GetFileNameForPuzzlePieceQry::GetProgression());
}

Sprite PuzzleVisualDataRuntimeAssets::GetSpriteForPieceId(const std::string& puzzleId, const std::string& pieceId) {
  // Keyed by the piece alone, so one set serves one puzzle. A piece without a picture isn't
  // remembered, and a file written later is found by a later call.
  if (piecesSprites_.contains(pieceId)) return piecesSprites_.at(pieceId);
  const Sprite sprite = GetSpriteForPuzzlePieceQry::Execute(puzzleId, GetFileNameForPuzzlePieceQry::GetMasked(pieceId));
  AddSprite(pieceId, sprite);
  return sprite;
}

void PuzzleVisualDataRuntimeAssets::AddSprite(const std::string& pieceId, Sprite sprite) {
  // The packed flag falls only when a sprite really goes in; an empty one or a second one for the
  // same piece changes nothing.
  if (sprite && piecesSprites_.emplace(pieceId, std::move(sprite)).second) piecesPacked_ = false;
}

void PuzzleVisualDataRuntimeAssets::PackPieceSprites(const IQPuzzleDataModel& puzzle) {
  if (piecesPacked_) return;
  std::vector<std::string> ids;
  std::vector<Sprite> pieces;
  std::vector<Vec2i> sizes;
  // Reading a piece can add it and so clear the packed flag, which is why the flag is set only
  // after packing. Pieces without a picture are left out; when one gets its picture later, the
  // next call packs the whole set again.
  for (const IQPuzzlePieceDataModel& piece : puzzle.pieces)
    if (Sprite sprite = GetSpriteForPieceId(puzzle.id, piece.id)) {
      ids.push_back(piece.id);
      sizes.push_back(RegionOf(sprite).second);
      pieces.push_back(std::move(sprite));
    }
  try {
    // Filtered as the pieces' own files are. The pages are made again from the pieces' pictures, which keep only
    // their files, whenever they are drawn or read.
    const std::vector<Sprite> packed =
        PackSprites(sizes, [pieces](std::size_t i) { return ReadSpritePixels(pieces[i]); }, TextureFilter::Point);
    // Assigned directly, because AddSprite would keep the unpacked sprite that is already there.
    for (std::size_t i = 0; i < ids.size(); ++i) piecesSprites_[ids[i]] = packed[i];
    piecesPacked_ = true;
  } catch (const std::exception& error) {
    // The flag is still false here, so the next call tries again.
    ZentrioLogger::LogError(fmt::format("[JQ][PackPieceSprites] -> {}: {}", puzzle.id, error.what()));
  }
}

void PuzzleVisualDataRuntimeAssets::Dispose() {
  MaskImage = RevealImage = {};
  DeleteCurrentProgressSprite();
  DeleteCurrentSprites();
}

}  // namespace Kestrel
