// What each kind of downloaded bundle becomes once it is loaded. A sprite that has been handed out stays usable after
// its set is disposed of.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "prelude.h"
#include "shared/content/visual_data_bundles.h"

namespace Kestrel {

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

}  // namespace Kestrel
