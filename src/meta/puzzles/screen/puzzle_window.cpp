/*
 * Dresses the puzzle window whenever the open puzzle changes. Each ProcessData override first lets
 * the base keep the puzzle, then looks up what it needs, by rarity for the icon and colours and by
 * localization key for the title, and writes it to the images and text it has been given. The
 * aspect ratio image stands apart: its sprite is set by a caller, who then asks for the
 * proportions to be worked out from that sprite's texture.
 */
#include "meta/puzzles/screen/puzzle_window.h"

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/terms.h"
#include "gameplay/presentation/visual_databases.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"

namespace Kestrel {

std::shared_ptr<IQPuzzleRarityVisualDataModel> GetPuzzleRarityVisuals(std::string_view rarity) {
  if (rarity.empty()) return nullptr;
  return GetVisualDataQry::Execute<IQPuzzleRarityVisualDataModel>(kPuzzleRarityVisualDatabase, rarity);
}

void SetImageArrayColours(Color colour, std::span<const Handle<Image>> images) {
  for (const auto& image : images)
    if (image) image->color = {colour.r, colour.g, colour.b, image->color.a};
}

void PuzzleGameRarityIconCtrl::SetImageSprite(Sprite sprite) {
  if (_targetImg) _targetImg->sprite = std::move(sprite);
}

void PuzzleGameRarityIconCtrl::ProcessData(PuzzlePtr puzzle) {
  PuzzleConfigChangedBaseCtrl::ProcessData(puzzle);
  if (!puzzle) return;
  const auto visuals = GetPuzzleRarityVisuals(puzzle->rarity);
  if (visuals && visuals->raritySprite) SetImageSprite(visuals->raritySprite);
}

void PuzzleGameTitleTextCtrl::ProcessData(PuzzlePtr puzzle) {
  PuzzleConfigChangedBaseCtrl::ProcessData(puzzle);
  // The title is written only for a puzzle that has a progression record; without one the text
  // stays as it is.
  if (!puzzle || !GetPuzzleProgressionQry::Execute(puzzle->id) || !_txtTitle) return;
  const std::string& key = puzzle->titleLocalizationKey;
  // A missing key, an unknown term and a term with empty text all end as an empty title here, and
  // so all show DefaultTitle.
  const std::string title = !key.empty() && HasTerm(key) ? Term(key) : "";
  _txtTitle->text = title.empty() ? DefaultTitle : title;
}

void PuzzleGameWindowColorCtrl::CreateMaterialInstance() {
  if (backgroundPatternImage && backgroundPatternImage->material)
    backgroundPatternImage->material = std::make_shared<Material>(*backgroundPatternImage->material);
}

void PuzzleGameWindowColorCtrl::SetBackgroundPatternColour(std::string_view propertyId, Color colour) {
  if (backgroundPatternImage && backgroundPatternImage->material)
    backgroundPatternImage->material->Set(propertyId, colour);
}

void PuzzleGameWindowColorCtrl::ProcessData(PuzzlePtr puzzle) {
  PuzzleConfigChangedBaseCtrl::ProcessData(puzzle);
  if (!puzzle || puzzle->rarity.empty()) return;
  const auto visuals = GetPuzzleRarityVisuals(puzzle->rarity);
  if (!visuals) {
    Log::Info(" rarity visual data is null");
    return;
  }
  // Has to precede the two pattern colours, which are written into whatever material the image
  // holds at that moment.
  CreateMaterialInstance();
  SetBackgroundPatternColour(ForegroundColor, visuals->baseColor);
  SetBackgroundPatternColour(BackgroundColor, visuals->shadowColor);
  SetImageArrayColours(visuals->shadowColor, rarityShadowColorImages);
  SetImageArrayColours(visuals->baseColor, rarityBaseColorImages);
  SetImageArrayColours(visuals->highlightColor, rarityHighlightColorImages);
}

void ImageWithAspectRatioFilterCtrl::SetImageSprite(const Sprite& sprite) {
  if (_imgMask) _imgMask->sprite = sprite;
  for (const auto& mask : _additionalMasks)
    if (mask) mask->sprite = sprite;
}

void ImageWithAspectRatioFilterCtrl::UpdateAspectRatioBasedOnCurrentImage() {
  const auto texture = GetTexture2D();
  // Only the main image is measured; the additional masks carry the same sprite and need no look
  // of their own.
  if (!texture || !_aspectRatioKeeper) return;
  const Vec2i size = texture->Size();
  // A texture without an extent would give a ratio of zero or a division by zero, so the fitter
  // keeps its earlier settings.
  if (size.x <= 0 || size.y <= 0) return;
  _aspectRatioKeeper->aspectMode =
      size.x <= size.y ? AspectRatioFitter::Mode::HeightControlsWidth : AspectRatioFitter::Mode::WidthControlsHeight;
  // The casts avoid whole-number division. A 1200 by 800 texture gives 1.5 with the width in
  // control; 600 by 800 gives 0.75 with the height in control.
  _aspectRatioKeeper->aspectRatio = static_cast<float>(size.x) / static_cast<float>(size.y);
  _aspectRatioKeeper->Fit();
}

void ImageWithAspectRatioFilterCtrl::SetAspectRatioFilterEnabled(bool enabled) {
  if (_aspectRatioKeeper) _aspectRatioKeeper->SetEnabled(enabled);
}

std::shared_ptr<Texture> ImageWithAspectRatioFilterCtrl::GetTexture2D() const {
  return _imgMask ? _imgMask->sprite.texture : nullptr;
}

}  // namespace Kestrel
