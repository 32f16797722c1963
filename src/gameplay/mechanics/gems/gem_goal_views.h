// How a gem goal is shown: its row in the goal HUD, the gem that flies from a cleared cell to that row, and the list of
// gem targets on level screens. The rules count a gem when its line clears; the row counts it only when its flying
// gem lands. The list of targets is for a level screen to build; no screen of this game builds one yet.
#pragma once

#include "gameplay/mechanics/goal_display.h"
#include "gameplay/mechanics/goal_lists.h"
#include "gameplay/presentation/goal_indicators.h"
#include "prelude.h"

namespace Kestrel {

// The picture of a gem: its icon or its tile, from the shared bundle, else the shipped art of that name.
Sprite GemPicture(const GemDataModel& gem, bool useIcon);

class GemGoalHudCtrl : public Component {
 public:
  Event<> onGoalReached;

  // The centre, in the area, of the row registered under that id; zero without one.
  Vec2 GetRelativeGemPosition(const std::string& gemId, const Node& targetArea) const;
  Vec2 GetGemSizeDelta(const std::string& gemId) const;
  void AddGem(const GemTargetDataModel& target) { target.OnCollected.Raise(); }

 private:
  void OnCreate() override;
  void OnDestroy() override;
};

class GemHudItemViewCtrl : public CollectableHudItemViewCtrl<GemTargetDataModel> {
 public:
  Handle<Image> imageMask;
  bool useIconForImage = true;

 protected:
  void SetTargetDataModel() override;
};

class GemProgressIndicatorCtrl : public BaseIndicatorCtrl {
 public:
  Handle<LevelGoalArcMoveCtrl> arcMover;
  Handle<LevelGoalScaleCtrl> scaleMover;
  float gemMoveDelay = 0.2f;
  Handle<Image> image, glow;
  Handle<ParticleSystem> trailEffect;
  bool useIconForImage = true;
  Event<> onSpawned, onMoveStarted, onMoveCompleted;

  BaseIndicatorCtrl* Spawn(Vec2, Vec2, IndicatorCallback) override { return nullptr; }
  void Spawn(Vec2 from, std::shared_ptr<GemTargetDataModel> target, const Node& container);

 private:
  void OnCreate() override;
  void OnEnable() override { Show(true); }
  void OnDisable() override { Show(false); }
  void Show(bool shown);
  Routine Fly(Vec2 from, Vec2 to, Vec2 scale, std::shared_ptr<GemTargetDataModel> target);

  Handle<GemGoalHudCtrl> hud_;  // The scene's, which knows where each gem's row is.
};

// An item of a gem list: a gem target followed while shown, or a goal as the end panels give it.
class LevelGemListViewItemCtrl : public LevelGoalListItemCtrl {
 public:
  void SetTarget(std::shared_ptr<GemTargetDataModel> target);
  void SetData(const JourneyGoalTargetDataModel& goal, int collected) override;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Refresh();
  void UnsubscribeFrom(const std::shared_ptr<GemTargetDataModel>& target);

  std::shared_ptr<GemTargetDataModel> target_;
};

// The level's gem targets in rows, for level screens.
class GemGeneratorCtrl : public Component {
 public:
  Handle<Node> rowContainer;
  Template rowTemplate, itemTemplate;
  int gemsPerRow = 4;
  float drawGemsDelay = 0, gemSpawnDelay = 0.08f;
  bool spawnImmediately = true, useIconForImage = true;
  Event<> onDrawCompleted;

  Routine DrawGems() { return Draw(false); }
  Routine DrawEndGameGems() { return Draw(true); }

 private:
  void OnStart() override;
  Routine Draw(bool endGame);

  std::vector<Handle<LevelGemListViewItemCtrl>> waiting_;
};

class GemIndicatorSpawnableItem : public GameMechanicIndicatorSpawnableItem {
 public:
  std::shared_ptr<GemTargetDataModel> gemTarget;

  BaseIndicatorCtrl* Spawn(IndicatorCallback callback) override;
};

}  // namespace Kestrel
