// The dressing of the puzzle screen's window for the open puzzle: its rarity's icon and colours, its title, and the
// image that keeps its picture's proportions, which the picture's outline and every piece use.
#pragma once

#include "engine/ui/aspect_ratio_fitter.h"
#include "meta/puzzles/screen/puzzle_screen_flow.h"
#include "prelude.h"
#include "shared/data/puzzle_visuals.h"

namespace Kestrel {

inline constexpr const char* kPuzzleRarityVisualDatabase = "iq-puzzle-puzzle-rarity";

// Null for an empty rarity or one without a look.
std::shared_ptr<IQPuzzleRarityVisualDataModel> GetPuzzleRarityVisuals(std::string_view rarity);
// Each image takes the colour and keeps its own alpha.
void SetImageArrayColours(Color colour, std::span<const Handle<Image>> images);

class PuzzleGameRarityIconCtrl : public PuzzleConfigChangedBaseCtrl {
 public:
  Handle<Image> _targetImg;

  void SetImageSprite(Sprite sprite);

 protected:
  void ProcessData(PuzzlePtr puzzle) override;
};

class PuzzleGameTitleTextCtrl : public PuzzleConfigChangedBaseCtrl {
 public:
  static constexpr const char* DefaultTitle = "Puzzle Title";

  Handle<Text> _txtTitle;

 protected:
  void ProcessData(PuzzlePtr puzzle) override;
};

class PuzzleGameWindowColorCtrl : public PuzzleConfigChangedBaseCtrl {
 public:
  static constexpr const char* ForegroundColor = "_ForegroundColor";
  static constexpr const char* BackgroundColor = "_BackgroundColor";

  Handle<Image> backgroundPatternImage;
  std::vector<Handle<Image>> rarityShadowColorImages, rarityBaseColorImages, rarityHighlightColorImages;

  // A copy of the pattern's material, so that the colours touch only this window.
  void CreateMaterialInstance();
  void SetBackgroundPatternColour(std::string_view propertyId, Color colour);

 protected:
  void ProcessData(PuzzlePtr puzzle) override;
};

class ImageWithAspectRatioFilterCtrl : public Component {
 public:
  Handle<Image> _imgMask;
  std::vector<Handle<Image>> _additionalMasks;  // They mirror the main image.
  Handle<AspectRatioFitter> _aspectRatioKeeper;

  void SetImageSprite(const Sprite& sprite);
  // The longer side of the picture's texture controls the other; a square one, its height.
  void UpdateAspectRatioBasedOnCurrentImage();
  void SetAspectRatioFilterEnabled(bool enabled);
  std::shared_ptr<Texture> GetTexture2D() const;
};

}  // namespace Kestrel
