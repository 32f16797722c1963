#include "meta/lobby/pages/grid_cell_image_animations.h"

#include "engine/ui/group.h"
#include "engine/ui/particles.h"

namespace Kestrel {

// A task, not a routine of the cell: it runs on when the cell's node is switched off, as the page is recycled.
void GridCellImageAnimationBaseCtrl::AnimateCellImage(Sprite sprite) {
  if (!cellImage) return;
  if (sprite) cellImage->sprite = std::move(sprite);
  cellImage->color.a = 1;
  DoAnimateCellImage();
}

void GridCellImageAnimationBaseCtrl::PlayCellEffect() {
  if (cellEffect) cellEffect->Play();
}

Task<> GridCellImageAnimationBaseCtrl::DoAnimateCellImage() { co_await NextFrame(); }

template <class T>
Tween GridCellImageAnimationBaseCtrl::DoFade(const Handle<T>& target, float start, float end, float seconds) {
  return target ? Tweens::Fade(*target, end, seconds).From(start) : Tween();
}

Task<> GridCellImageAnimationBlockRevealCtrl::DoAnimateCellImage() {
  FadeCellImageIn();
  FadeFlashImageOut();
  Node& node = GetNode();
  node.scale = Vec2(1);
  // A sequence dies with this component, and then ends false.
  const bool done = co_await Tweens::Sequence(*this)
                        .Append(Tweens::Scale(node, scaleTo, duration))
                        .Append(Tweens::Scale(node, 1, duration).SetEase(ease));
  if (!done) co_return;
  if (cellImage) cellImage->color.a = 0;
  OnAnimationComplete();
}

Task<> GridCellImageAnimationFadeOutCtrl::DoAnimateCellImage() {
  const Liveness alive = GetLiveness();
  co_await Seconds(delay);
  if (!alive || !cellImage) co_return;
  Tweens::Fade(*cellImage, 0, duration).SetEase(ease).OnComplete(*this, [this] { OnAnimationComplete(); });
}

}  // namespace Kestrel
