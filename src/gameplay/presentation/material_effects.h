// Effects that are drawn by shaders: a light that circles over pictures, and the materials of the mask that hides the
// unrevealed cells of a journey page (whose component is the lobby's). With them, the teaser of the next journey.
#pragma once

#include "engine/render/material.h"
#include "gameplay/presentation/particle_helpers.h"
#include "gameplay/presentation/pool.h"

namespace Kestrel {

// A light of this colour around "_GradientCenterX" and "_GradientCenterY", as fractions of the sprite.
std::shared_ptr<Material> GradientMaterial(const Sprite& sprite, Color light, float visibility = 1);
// Shows each part of a picture as opaque as "_AlphaMap" says; "_ClippedAlpha" is the least that any part gets.
std::shared_ptr<Material> AlphaMapMaterial();
// A page picture whose cells show as "_t" passes them, bottom row first: "_Mask" marks the cells that take part, and
// "_TilingOffset" maps the sprite's texture onto the mask. The rest stands as the lobby's opaque cells until its row
// is passed.
std::shared_ptr<Material> ChapterProgressionMaterial();
// The sprite in a colour blended from its four corners, "_TopLeft", "_TopRight", "_BottomLeft" and "_BottomRight",
// as opaque as "_AlphaMap" says.
std::shared_ptr<Material> FourCornerGradientMaterial();

class GradientCenterCtrl : public Component {
 public:
  std::shared_ptr<const Material> gradientMaterial;
  std::vector<Handle<Graphic>> gradientMaterialImages;  // They share one copy of it.
  Vec2 centerStart{0.5f, 0.5f};
  float speed = 1;     // Radians a second.
  float range = 0.5f;  // The circle's diameter.
  bool runAtStart = false;
  float gradientFadeDuration = 0.5f;

  void StartAnimation();
  void StopAnimation();
  void ShowGradient() { Fade(0, 1); }
  void HideGradient() { Fade(1, 0); }
  void SetCenter(Vec2 center);
  void SetGradientOpacity(float opacity) { material_->Set("_GradientVisibility", opacity); }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  Routine Circle();
  void Fade(float from, float to);

  std::shared_ptr<Material> material_;
  float startingVisibility_ = 0;
  Routine motion_;
};

struct LobbyJourneyRevealPoolItemVfxCtrl : Component {
  // A scale of 0 leaves the effect's as it is.
  void Play(Color color, float scale = 0);

  Handle<UiParticle> uiParticle;
  ParticleSystems particlesToColorize;
};

struct LobbyJourneyRevealItemCtrl : Component {
  Node& GradientImageRectTransform() const { return journeyRevealGradientImage->GetNode(); }
  void AssignMaterialInstance(std::shared_ptr<Material> material) {
    journeyRevealGradientImage->material = std::move(material);
  }
  void ShowGradientImage() { SwitchGradientImage(true); }
  void HideGradientImage() { SwitchGradientImage(false); }
  void SetGradientImageOpacity(float opacity) { journeyRevealGradientImage->color.a = opacity; }
  void FadeGradientImage(float opacity, float duration) {
    Tweens::Fade(*journeyRevealGradientImage, opacity, duration);
  }
  void ShowGradientVfx() { journeyComingSoonVfx->alpha = 1; }
  void FadeGradientVfx() { Tweens::Fade(*journeyComingSoonVfx, 0, 1); }
  // A burst on that cell; here row 0 is the bottom one.
  void Play(int row, int col, Color color);

  int gridSize = 10;
  Handle<Image> journeyRevealGradientImage;
  Handle<Group> journeyComingSoonVfx;
  Handle<PoolCtrl> journeyRevealVfxPool;

 private:
  void SwitchGradientImage(bool shown);
};

}  // namespace Kestrel
