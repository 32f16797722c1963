// How fireworks are shown: a crate on each firework cell, the firework that drops out of it and flies up off the board
// with a trail when its cell clears, and the fireworks goal's row, which counts a firework only as its flight ends.
#pragma once

#include "gameplay/classic/mechanic_spawners.h"
#include "gameplay/mechanics/goal_display.h"
#include "gameplay/presentation/goal_indicators.h"
#include "prelude.h"

namespace Engine {
class ParticleSystem;
}

namespace Kestrel {

class CurtainCtrl;

struct FireworksMovementData {
  float moveDelay = 0.3f;
  // The end point's random offset from the top of the indicators' layer, with the layered and the classic engine.
  float yPositionExplodeVarianceMin = 80, yPositionExplodeVarianceMax = 220;
  float yPositionExplodeVarianceMinOLD = 80, yPositionExplodeVarianceMaxOLD = 220;
  float targetHorizontalVariance = 128;
  bool useRotation = true;
  float rotationSpeed = 10;
  float rotationSpeedThreshold = 5;  // Squared units moved in a frame before it turns.
  int rotationUpdateFrequency = 2;
};

class FireworksCrateCtrl : public Component {
 public:
  Handle<Image> crateImage;
  Event<> onFireworkReleased;

  void Init(GridTileUiCtrl& tile);

 private:
  void OnEnable() override;
  void OnCurtainRowCleared(int row);

  Handle<GridTileUiCtrl> tile_;
  int row_ = -1, col_ = -1;
};

class FireworksSpawnCtrl : public BaseSpecialMechanicSpawnCtrl {
 public:
  Template fireworksCrateTemplate;

  bool CheckEnabled() const override;
  void Init(Node& parentContainer) override;
  void Spawn(GridTileUiCtrl& tile) override;

 private:
  std::vector<Handle<FireworksCrateCtrl>> crates_;
};

class FireworksProgressIndicatorCtrl : public BaseIndicatorCtrl {
 public:
  Handle<Image> image, glowImage;
  Handle<ParticleSystem> trailEffect;
  Handle<LevelGoalArcMoveCtrl> arcMoveCtrl;
  FireworksMovementData movementData;
  float dropDuration = 0.2f, dropDistance = 100;
  Ease dropEase = Ease::OutQuad;
  float glowMinAlpha = 0.5f, glowMaxAlpha = 1, glowDuration = 0.4f;
  Event<> onSpawned, onMoveStarted, onMoveCompleted;

  BaseIndicatorCtrl* Spawn(Vec2 from, Vec2 to, IndicatorCallback onComplete) override;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  Routine Fly(Vec2 from, Vec2 to);
  void Explode();
  void SwitchOff();

  Tween glowTween_;
  Vec2 previousPosition_{};
  bool turning_ = false, flying_ = false;
};

class FireworksIndicatorSpawnableItem : public GameMechanicIndicatorSpawnableItem {
 public:
  BaseIndicatorCtrl* Spawn(IndicatorCallback callback) override;
};

class FireworksHudItemViewCtrl : public GoalHudItemViewCtrl {
 protected:
  int GetCurrentGoalProgress() override;
  void SubscribeGoalEvents() override;
  void UnsubscribeGoalEvents() override;
  void SetTargetDataModel() override {}
};

// What flies from a crate to its goal.
Node& BuildFlyingFirework(Node& parent);

}  // namespace Kestrel
