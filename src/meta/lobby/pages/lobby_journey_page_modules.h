// The parts of a lobby page that draw its picture. Each is configured once the journey's art has loaded and cleared
// when the page is emptied: the picture itself, and the mask over it that keeps the path cells at full opacity and
// dims the rest until the page is revealed.
#pragma once

#include "engine/ui/image.h"
#include "meta/journey/core/visual_data_assets.h"
#include "meta/lobby/list/lobby_journey_page.h"

namespace Kestrel {

template <class T>
class LobbyJourneyPageVisualDataModule : public Component {
 public:
  void Configure(std::shared_ptr<T> runtimeAssets, LobbyPagePtr pageData);
  // Forgets the art; the page data stays.
  void Clear() {
    _runtimeAssets.reset();
    OnCleared();
  }

 protected:
  virtual void OnConfigured() = 0;
  virtual void OnCleared() = 0;

  std::shared_ptr<T> _runtimeAssets;
  LobbyPagePtr _pageData;
};

using LobbyJourneyPageModule = LobbyJourneyPageVisualDataModule<JourneyVisualDataRuntimeAssets>;

// The page's sprite, or the first of the same stem numbered 1 to 8 when the bundle lacks it. Without either the image
// is left clear.
class LobbyJourneyPageImageCtrl : public LobbyJourneyPageModule {
 public:
  Handle<Image> image;

 protected:
  void OnConfigured() override;
  void OnCleared() override;
};

// Pixel (x, y) of the mask, y = 0 at the bottom of the picture, covers grid column x of grid row 9 − y.
class LobbyJourneyPageGridAlphaMapCtrl : public LobbyJourneyPageModule {
 public:
  static constexpr int kSide = 10;

  Handle<Image> gridImage;   // Set before the node is first active.
  float minOpacity = 0.33f;  // Of the picture outside the path.

  void SetMaskUvs(const Sprite& sprite);
  void SetClippedAlpha(float value);
  void UpdateMask();
  void SetFullImageAlpha(float value);
  void SetUnrevealed() { SetFullImageAlpha(minOpacity); }
  void SetFullyRevealed() { SetFullImageAlpha(1); }
  static int PixelRowIdx(int row) { return kSide - 1 - row; }

 protected:
  void OnCreate() override;
  void OnConfigured() override;
  void OnCleared() override {}

 private:
  void BindMask();
  // The image's own material, made when this wakes; null without an image.
  Material* Mask() const;

  std::shared_ptr<Texture> _alphaTexture;
};

// Marks the grid's scene object.
class LobbyJourneyPageGridCtrl : public Component {};

}  // namespace Kestrel
