/*
 * Switches one cell between its looks through the image's enabled flag, sprite and alpha, the
 * canvas group's alpha, and the border and shadow nodes. SetLevelComplete and SetRevealed set the
 * resting looks, and the two Animate methods build on the smaller setters. Completed cells share
 * one sprite counter in LobbyJourneyPageRevealState, so the order in which cells are completed
 * decides which block each shows.
 */
#include "meta/lobby/pages/page_grid_cell.h"

#include "engine/ui/group.h"
#include "meta/lobby/list/lobby_states.h"
#include "meta/lobby/menu/journey_ctrl.h"
#include "meta/lobby/pages/grid_cell_image_animations.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

void SetActive(const Handle<Node>& node, bool active) {
  if (node) node->SetActive(active);
}

bool ActiveInScene(const Handle<GridCellImageAnimationBaseCtrl>& animation) {
  return animation && animation->IsActiveAndEnabled();
}

}  // namespace

void EndlessScrollGridItemCellCtrl::Deconfigure() {
  // Undoes SetRevealed and the zero alpha that AnimateCellReveal can leave. Borders and the canvas
  // group's alpha keep their values.
  img->SetEnabled(true);
  SetLevelComplete(false);
  SetImageAlpha(1);
}

void EndlessScrollGridItemCellCtrl::SetLevelComplete(bool completed) {
  SetAllShadowsActive(!completed);
  if (completed) {
    int& next = LobbyJourneyPageRevealState::Get().LevelSpriteIdx;
    // The counter is shared, so it is first brought into this cell's range: with 4 sprites, a
    // stored 6 becomes 3, sprite 3 is shown and the counter wraps to 0. An empty list would break
    // both the clamp and the modulo.
    next = std::clamp(next, 0, static_cast<int>(blocksRevealed.size()) - 1);
    img->sprite = blocksRevealed[next];
    next = (next + 1) % static_cast<int>(blocksRevealed.size());
  } else if (defaultSprite) {
    img->sprite = defaultSprite;
  }
}

void EndlessScrollGridItemCellCtrl::SetRevealed() {
  img->SetEnabled(false);
  SetAllShadowsActive(false);
}

void EndlessScrollGridItemCellCtrl::SetCellActive(bool active) {
  if (canvasGroup) canvasGroup->alpha = active ? 1 : 0;
}

void EndlessScrollGridItemCellCtrl::SetAllBorders(bool active) {
  for (const Vec2i direction : {Vec2i{-1, 0}, Vec2i{1, 0}, Vec2i{0, 1}, Vec2i{0, -1}})
    SetBorderActive(direction, active);
}

void EndlessScrollGridItemCellCtrl::SetBorderActive(Vec2i direction, bool active) {
  const auto set = [&](Handle<Node>& border, Vec2 side) {
    if (!border && active && makeBorder) border = makeBorder(GetNode(), side);
    SetActive(border, active);
  };
  if (direction == Vec2i{-1, 0}) set(borderLeft, Anchor::Left);
  if (direction == Vec2i{1, 0}) set(borderRight, Anchor::Right);
  if (direction == Vec2i{0, 1}) set(borderTop, Anchor::Top);
  if (direction == Vec2i{0, -1}) set(borderBottom, Anchor::Bottom);
}

void EndlessScrollGridItemCellCtrl::SetAllShadowsActive(bool active) {
  for (const Handle<Node>* shadow : {&borderLeftShadow, &borderRightShadow, &borderTopShadow, &borderBottomShadow})
    SetActive(*shadow, active);
}

void EndlessScrollGridItemCellCtrl::SetJourneyLevelIdx(int index) { journeyLevelIdx = index; }

Sprite EndlessScrollGridItemCellCtrl::GetCellSprite() const { return img->sprite; }

void EndlessScrollGridItemCellCtrl::SetImageAlpha(float alpha) { img->color.a = alpha; }

void EndlessScrollGridItemCellCtrl::AnimateBlockReveal() {
  SetLevelComplete(true);
  SetCellActive(true);
}

void EndlessScrollGridItemCellCtrl::AnimateCellReveal() {
  SetCellActive(true);
  // Without an animation that can run, the image turns transparent at once.
  if (!ActiveInScene(cellImageRevealAnimationCtrl)) return SetImageAlpha(0);
  cellImageRevealAnimationCtrl->AnimateCellImage();
  cellImageRevealAnimationCtrl->PlayCellEffect();
}

}  // namespace Kestrel
