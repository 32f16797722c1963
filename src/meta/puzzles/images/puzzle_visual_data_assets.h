// What the picture puzzles' downloaded bundles become once they are loaded: a chest rarity's pictures, and a puzzle's
// pictures with the pieces cut from it. A sprite that has been handed out stays usable after its set is disposed of.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "prelude.h"
#include "shared/content/visual_data_bundles.h"

namespace Kestrel {

struct IQPuzzleDataModel;

class GachaVisualDataRuntimeAssets : public VisualDataRuntimeAssets {
 public:
  static constexpr std::string_view ChestBaseImageKey = "chest-base-image";
  static constexpr std::string_view ChestBaseBackImageKey = "chest-base-back-image";
  static constexpr std::string_view ChestLidOpenImageKey = "chest-lid-open-image";
  static constexpr std::string_view ChestLidClosedImageKey = "chest-lid-closed-image";

  Sprite CrateBase, CrateBaseBack, CrateClosedLid, CrateOpenedLid;

  void Dispose() override { CrateBase = CrateBaseBack = CrateClosedLid = CrateOpenedLid = {}; }

 private:
  void AssignAsset(const BundleAsset& asset) override;
  void OnAssigned() override;
};

// Also keeps the pictures that the game has cut from the puzzle, which it reads from their files when first asked.
class PuzzleVisualDataRuntimeAssets : public VisualDataRuntimeAssets {
 public:
  static constexpr std::string_view PuzzleImageKey = "puzzle-image", PuzzleRevealImageKey = "puzzle-reveal-image";

  Sprite MaskImage, RevealImage;

  Sprite GetProgressSprite(const std::string& puzzleId);
  void LoadProgressSprite(const std::string& puzzleId);
  void SetProgressSprite(Sprite sprite) { progressSprite_ = std::move(sprite); }
  void DeleteCurrentProgressSprite() { progressSprite_ = {}; }

  Sprite GetSpriteForPieceId(const std::string& puzzleId, const std::string& pieceId);
  // Unless the piece has one.
  void AddSprite(const std::string& pieceId, Sprite sprite);
  // Reads the pictures of the puzzle's pieces that are not in memory yet, and puts them all on shared pages, so that
  // the pieces, and the sockets that show their silhouettes, draw together.
  void PackPieceSprites(const IQPuzzleDataModel& puzzle);
  void DeleteCurrentSprites() {
    piecesSprites_.clear();
    piecesPacked_ = false;
  }

  void Dispose() override;

 private:
  void AssignAsset(const BundleAsset& asset) override;

  Sprite progressSprite_;
  std::map<std::string, Sprite> piecesSprites_;
  bool piecesPacked_ = false;  // Until a sprite of its own is added.
};

}  // namespace Kestrel
