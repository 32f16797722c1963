// One of the 100 cells over a lobby page's picture. The page tells it its place and its level; the cell then looks one
// of four ways: off the path (invisible), not yet won (its default look), won in a row that is not finished (a block),
// and revealed (no image, so the picture shows through). Borders follow the path's shape and are set by the page;
// shadows show on cells not yet won and follow the level's state.
#pragma once

#include "prelude.h"
#include "shared/palefern/view_ctrls.h"

namespace Engine {
class Group;
}

namespace Kestrel {

class GridCellImageAnimationBaseCtrl;

class EndlessScrollGridItemCellCtrl : public Palefern::BaseUiRectCtrl {
 public:
  Handle<Group> canvasGroup;
  Handle<Image> img;
  Handle<Node> borderLeft, borderLeftShadow, borderRight, borderRightShadow, borderTop, borderTopShadow, borderBottom,
      borderBottomShadow;
  // Makes a border missing on that side of the cell (Anchor::Left, Right, Top or Bottom) when it is first shown: most
  // cells of a page show none, and a lobby holds several pages of them.
  std::function<Handle<Node>(Node& cell, Vec2 side)> makeBorder;
  // Written by the page at every grid update.
  int gridIdx = 0;             // 0 is the bottom-left cell; indices grow along a row, then upward.
  int journeyLevelIdx = -1;    // Within the journey; -1 for none.
  int activeGridIdx = -1;      // Among the page's path cells; -1 off the path.
  int rowIdx = 0, colIdx = 0;  // Row 0 is the top one.
  Handle<GridCellImageAnimationBaseCtrl> cellImageRevealAnimationCtrl;
  std::vector<Sprite> blocksRevealed;  // At least one.
  Sprite defaultSprite;

  void Deconfigure();
  // A completed cell takes the next of the block sprites, counted over every cell of every page.
  void SetLevelComplete(bool completed);
  void SetRevealed();
  void SetCellActive(bool active);
  void SetAllBorders(bool active);
  // (−1, 0) left, (1, 0) right, (0, 1) top, (0, −1) bottom; any other direction changes nothing.
  void SetBorderActive(Vec2i direction, bool active);
  void SetAllShadowsActive(bool active);
  void SetJourneyLevelIdx(int index);
  bool IsJourneyLevel() const { return journeyLevelIdx >= 0; }
  Sprite GetCellSprite() const;
  void SetImageAlpha(float alpha);
  void AnimateBlockReveal();
  void AnimateCellReveal();
};

}  // namespace Kestrel
