// What each kind of downloaded bundle becomes once it is loaded. A sprite that has been handed out stays usable after
// its set is disposed of.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "prelude.h"
#include "shared/content/visual_data_bundles.h"

namespace Kestrel {

struct IQPuzzleDataModel;

// A bundle of nothing but atlases.
class AtlasVisualDataRuntimeAssets : public VisualDataRuntimeAssets {
 public:
  void Dispose() override { spriteAtlases_.clear(); }

 protected:
  explicit AtlasVisualDataRuntimeAssets(const char* kind) : kind_(kind) {}
  // From the first atlas that has it; otherwise empty.
  Sprite Find(std::string_view name) const;

 private:
  void OnInitialise() override { Dispose(); }
  void AssignAsset(const BundleAsset& asset) override;

  const char* kind_;
  std::vector<std::shared_ptr<const Atlas>> spriteAtlases_;
};

struct JourneyVisualDataRuntimeAssets : AtlasVisualDataRuntimeAssets {
  JourneyVisualDataRuntimeAssets() : AtlasVisualDataRuntimeAssets("Journey") {}
  Sprite GetSpriteFromPageName(std::string_view pageName) const { return Find(pageName); }
};

struct AwardsVisualDataRuntimeAssets : AtlasVisualDataRuntimeAssets {
  AwardsVisualDataRuntimeAssets() : AtlasVisualDataRuntimeAssets("Award") {}
  Sprite GetSpriteFromName(std::string_view spriteName) const { return Find(spriteName); }
};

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
