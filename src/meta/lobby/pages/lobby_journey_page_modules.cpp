/*
 * Fills a lobby page's picture and its mask from the runtime assets and the page's record.
 * Configure stores both and then calls OnConfigured, where the image module picks a sprite and the
 * mask module sets up its material and pixels. Both find the sprite by the image name in the
 * page's pagination entry. The mask can later be redrawn from the grid or set to one alpha
 * throughout.
 */
#include "meta/lobby/pages/lobby_journey_page_modules.h"

#include "engine/render/texture.h"
#include "gameplay/presentation/material_effects.h"
#include "platform/crash_reports.h"
#include "shared/services/logger.h"

namespace Kestrel {

template <class T>
void LobbyJourneyPageVisualDataModule<T>::Configure(std::shared_ptr<T> runtimeAssets, LobbyPagePtr pageData) {
  // A refused call keeps the former assets and record, and OnConfigured does not run.
  if (!runtimeAssets || !pageData)
    return ZentrioLogger::LogError("[LobbyJourneyPageVisualDataModule] runtime assets or page data is null");
  _runtimeAssets = std::move(runtimeAssets);
  _pageData = std::move(pageData);
  // Comes last because the modules read both stored members in it.
  OnConfigured();
}

// The template's body is in this source file, so it is instantiated here for other sources to link
// against.
template class LobbyJourneyPageVisualDataModule<JourneyVisualDataRuntimeAssets>;

namespace {

const std::string& ImageNameOf(const LobbyJourneyPageDataModel& page) {
  // Static, so that the returned reference stays valid when the page has no entry.
  static const std::string none;
  const LobbyPaginationGridDataModel* entry = page.paginationDataModel();
  return entry ? entry->journeyImageName : none;
}

}  // namespace

void LobbyJourneyPageImageCtrl::OnConfigured() {
  if (!image) return;
  const std::string& name = ImageNameOf(*_pageData);
  Sprite sprite = _runtimeAssets->GetSpriteFromPageName(name);
  if (!sprite) {
    ZentrioLogger::LogError("[JQ][LobbyJourneyPageImageCtrl][OnConfigured] -> Journey Page image for " + name +
                            " not found");
    Platform::CrashReports::RecordException(
        fmt::format("[LobbyJourneyPageImageCtrl] -> cant find {0} for journeyId: {1}", name, _pageData->JourneyId()));
    if (!name.empty()) {
      // Falls back to the first sprite found with the same prefix: "sea_cave_12" gives
      // "sea_cave_", and then "sea_cave_1" to "sea_cave_8" are tried. A name without an underscore
      // tries "1" to "8".
      const std::size_t underscore = name.rfind('_');
      const std::string prefix = underscore == std::string::npos ? "" : name.substr(0, underscore + 1);
      for (int n = 1; n <= 8 && !sprite; ++n)
        sprite = _runtimeAssets->GetSpriteFromPageName(fmt::format("{0}{1}", prefix, n));
    }
  }
  image->sprite = sprite;
  image->color = sprite ? kWhite : kClear;  // An image without a sprite would be a plain box.
}

void LobbyJourneyPageImageCtrl::OnCleared() {
  if (!image) return;
  image->sprite = {};
  image->color = kClear;
}

void LobbyJourneyPageGridAlphaMapCtrl::OnCreate() {
  _alphaTexture = std::make_shared<Texture>(Bitmap({kSide, kSide}, PixelFormat::Alpha), TextureFilter::Point);
  // A copy of its own, so that pages do not share their masks.
  if (gridImage)
    gridImage->material = gridImage->material ? std::make_shared<Material>(*gridImage->material) : AlphaMapMaterial();
}

// Null without an image or a material, so callers test it before setting a value.
Material* LobbyJourneyPageGridAlphaMapCtrl::Mask() const { return gridImage ? gridImage->material.get() : nullptr; }

void LobbyJourneyPageGridAlphaMapCtrl::OnConfigured() {
  // The uniform fill comes first, so that a page without a pagination entry, where UpdateMask
  // returns early, does not keep the previous page's cells.
  SetFullImageAlpha(minOpacity);
  SetMaskUvs(_runtimeAssets->GetSpriteFromPageName(ImageNameOf(*_pageData)));
  SetClippedAlpha(minOpacity);
  UpdateMask();
}

void LobbyJourneyPageGridAlphaMapCtrl::SetMaskUvs(const Sprite& sprite) {
  if (sprite && Mask()) Mask()->Set("_UvBounds", Vec4{sprite.uv.min, sprite.uv.max});
}

void LobbyJourneyPageGridAlphaMapCtrl::SetClippedAlpha(float value) {
  // Materials are read at every draw, so the image needs no refreshing.
  if (Mask()) Mask()->Set("_ClippedAlpha", value);
}

void LobbyJourneyPageGridAlphaMapCtrl::UpdateMask() {
  if (!_alphaTexture) return ZentrioLogger::LogError(" -> _alphaTexture is null", LogContext::SetAlphaTexturePixels);
  const LobbyPaginationGridDataModel* page = _pageData ? _pageData->paginationDataModel() : nullptr;
  if (!page) return;
  Bitmap& pixels = _alphaTexture->Edit();
  for (int i = 0; i < std::ssize(page->grid) && i < kSide * kSide; ++i) {
    const int x = i % kSide, y = i / kSide;
    // The loop runs over pixels, while entry is the grid cell that belongs to the pixel once its
    // row is converted. It differs from i, so it gets its own bounds test, and a cell beyond the
    // grid counts as unrevealed.
    const int entry = PixelRowIdx(y) * kSide + x;
    const bool path = entry < std::ssize(page->grid) && page->grid[entry] > 0;
    pixels.Set({x, y}, kWhite.WithAlpha(path ? 1 : minOpacity));
  }
  BindMask();
}

// Overwrites the cell pattern with one value and binds the mask itself. The page reveal calls it
// with 1 to show the whole picture; UpdateMask brings the pattern back.
void LobbyJourneyPageGridAlphaMapCtrl::SetFullImageAlpha(float value) {
  if (!_alphaTexture) return;
  Bitmap& pixels = _alphaTexture->Edit();
  for (int i = 0; i < kSide * kSide; ++i) pixels.Set({i % kSide, i / kSide}, kWhite.WithAlpha(value));
  SetClippedAlpha(value);
  BindMask();
}

void LobbyJourneyPageGridAlphaMapCtrl::BindMask() {
  if (Mask()) Mask()->Set("_AlphaMap", _alphaTexture);
}

}  // namespace Kestrel
