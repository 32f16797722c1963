// The short effects played on one cell of a lobby page, or on a block that the grid reveal drops on a cell: a block
// popping in and vanishing, a cell fading out, or a particle effect alone. Once started an effect
// runs to its end by itself, even while the cell is switched off or reused; a second start runs beside the first.
#pragma once

#include "prelude.h"
#include "shared/palefern/view_ctrls.h"

namespace Engine {
class Group;
class UiParticle;
}  // namespace Engine

namespace Kestrel {

class GridCellImageAnimationBaseCtrl : public Palefern::BaseUiRectCtrl {
 public:
  Handle<Group> cellCanvasGroup;
  Handle<Image> cellImage;
  Handle<UiParticle> cellEffect;
  float duration = 0.2f, delay = 0;  // Seconds.
  Ease ease = Ease::OutQuad;
  Event<> onAnimationCompleted;

  // With the image's own sprite when given none. Without an image nothing happens.
  void AnimateCellImage(Sprite sprite = {});
  void PlayCellEffect();
  void OnAnimationComplete() { onAnimationCompleted.Raise(); }

 protected:
  // Only waits a frame; the variants animate.
  virtual Task<> DoAnimateCellImage();
  // Alpha `start` at once, then `end` over the seconds; nothing without the target.
  template <class T>
  static Tween DoFade(const Handle<T>& target, float start, float end, float seconds);
};

// Its caller plays the particle effect.
class GridCellImageAnimationEffectOnlyCtrl : public GridCellImageAnimationBaseCtrl {};

// The block flashes in, swells and settles, then turns transparent.
class GridCellImageAnimationBlockRevealCtrl : public GridCellImageAnimationBaseCtrl {
 public:
  float scaleTo = 1.3f;
  Handle<Image> flashImage;
  float fadeDuration = 0.1f;

  void FadeCellImageIn() { DoFade(cellImage, 0, 1, fadeDuration); }
  // The cell's fade out and the flash's fade in are for a scene to wire; no scene of this game does.
  void FadeCellImageOut() { DoFade(cellImage, 1, 0, fadeDuration); }
  void FadeFlashImageIn() { DoFade(flashImage, 0, 1, fadeDuration); }
  void FadeFlashImageOut() { DoFade(flashImage, 1, 0, fadeDuration); }

 protected:
  Task<> DoAnimateCellImage() override;
};

class GridCellImageAnimationFadeOutCtrl : public GridCellImageAnimationBaseCtrl {
 protected:
  Task<> DoAnimateCellImage() override;
};

// On a block of the grid reveal's pool.
class GridCellImageAnimatorCtrl : public Component {
 public:
  Handle<GridCellImageAnimationBaseCtrl> blockRevealAnimationCtrl;

  void AnimateBlockReveal(Sprite sprite) {
    if (blockRevealAnimationCtrl) blockRevealAnimationCtrl->AnimateCellImage(std::move(sprite));
  }
};

}  // namespace Kestrel
