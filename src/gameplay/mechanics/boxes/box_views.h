// How boxes are shown: a crate over each box cell of the board, one over each box block of a bank shape, the burst as
// layers break, and the box goal's row. The looks go by layers: below 2000 the first, below 3000 the second, else the
// third. The rules count a layer at the clear; the crate changes, and the burst plays, a moment later.
#pragma once

#include "gameplay/mechanics/boxes/box_damage_effects.h"
#include "gameplay/mechanics/goal_display.h"
#include "prelude.h"
#include "shared/data/board.h"
#include "shared/palefern/singletons.h"

namespace Kestrel {

class BlockCtrl;
class GridCtrl;
class GridTileUiCtrl;

struct BoxLutEntry {
  std::string name;
  int imageIndex = 0;
  Sprite sprite;
};

struct BoxLutDataModel {
  BoxLutEntry boxState1, boxState2, boxState3;

  // By a box value (1000 to 3999); the first look for anything lower.
  const BoxLutEntry& ForValue(int value) const;
};

// The crate on a box cell of the board.
class BoxViewCtrl : public Component {
 public:
  Handle<Image> image;
  std::shared_ptr<const BoxConfigDataModel> config;  // The shake; the defaults without one.

  void Init(GridTileUiCtrl& tile, std::shared_ptr<const BoxLutDataModel> lut);
  // Back on its tile and showing what the tile now holds, or gone when that is no box.
  void Resync();
  // The layered engine's crate, which stands on no grid tile: its pictures, then the one for that many layers.
  void UseLooks(std::shared_ptr<const BoxLutDataModel> lut) { lut_ = std::move(lut); }
  void SetBoxSpriteNew(int layers);

 private:
  void OnDisable() override;
  void OnDestroy() override { Tweens::Kill(GetNode()); }
  void OnBoxHit();
  void ShowValue(int value);

  Handle<GridTileUiCtrl> tile_;
  std::shared_ptr<const BoxLutDataModel> lut_;
  Vec2 anchoredPosition_{};
};

// Puts a crate on each box cell of the board as it first needs one.
class BoxSpawnCtrl : public Palefern::SceneComponentInstance<BoxSpawnCtrl> {
 public:
  Template boxViewTemplate;
  Handle<Node> boxesContainer;
  std::shared_ptr<const BoxLutDataModel> lut;

  // Does nothing for a tile without a box, or with its crate already.
  void Spawn(GridTileUiCtrl& tile);

 private:
  // A board that is set afresh, or changed by a power-up, may have put other boxes under the crates.
  void OnEnable() override;

  std::vector<Handle<BoxViewCtrl>> views_;
};

// The crate over a box block of a bank shape.
class BoxBankViewCtrl : public Component {
 public:
  Handle<Image> image;
  std::shared_ptr<const BoxLutDataModel> lut;

  void Init(int value);
};

// Plays the burst of each counted layer on the classic board, one box after another, and tells the crate.
class BoxDamageStateCtrl : public Component {
 public:
  Handle<GridCtrl> gridCtrl;
  std::array<Template, 3> effectTemplates;  // By layers before the hit.
  Handle<Node> effectContainer;
  std::shared_ptr<const BoxConfigDataModel> config;
  // The layered engine's bursts, which come with the place and the layers left.
  bool respondToBoxBreakEffectAction = false;

 private:
  void OnEnable() override;
  Routine Break(Cell cell, int index);
  BoxDamageEffectCtrl* MakeEffect(int layers, Vec2 worldPosition);
};

class BoxHudItemViewCtrl : public GoalHudItemViewCtrl {
 protected:
  int GetCurrentGoalProgress() override;
  void SubscribeGoalEvents() override;
  void UnsubscribeGoalEvents() override;
  void SetTargetDataModel() override {}
};

// How a crate of each strength looks.
std::shared_ptr<const BoxLutDataModel> BoxLooks();
// Puts a crate over a bank block when it carries a box (its box entry, else its value), as every way of making one
// must.
void ShowBankBox(BlockCtrl& block);

}  // namespace Kestrel
