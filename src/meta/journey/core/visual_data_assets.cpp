/*
 * Gathers a bundle's atlases and looks sprites up in them by name.
 */
#include "meta/journey/core/visual_data_assets.h"

#include "shared/services/logger.h"

namespace Kestrel {

void AtlasVisualDataRuntimeAssets::AssignAsset(const BundleAsset& asset) {
  // Nothing is stored without an atlas, so Find can dereference each entry unchecked.
  if (!asset.atlas) return ZentrioLogger::LogError(fmt::format("Unhandled {} Asset: {}", kind_, asset.name));
  spriteAtlases_.push_back(asset.atlas);
}

Sprite AtlasVisualDataRuntimeAssets::Find(std::string_view name) const {
  for (const auto& atlas : spriteAtlases_)
    if (Sprite sprite = atlas->Find(name)) return sprite;
  return {};
}

}  // namespace Kestrel
