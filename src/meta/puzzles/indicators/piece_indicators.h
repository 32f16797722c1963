// Small pictures that show where new puzzle pieces went. In the lobby, once its own animation and any chest pop-up
// are done, the pieces unlocked since the last visit fly to the puzzle button, at most "maxIndicators" of them and the
// rest never; in the collection, a finished puzzle's grand-prize pieces fly from its card to the current grand prize's.
// With every grand prize complete there is no card to fly to, and none flies.
#pragma once

#include "gameplay/presentation/goal_indicators.h"
#include "prelude.h"

namespace Kestrel {

class PendingPieceProgressIndicatorCtrl : public BaseIndicatorCtrl {
 public:
  Handle<LevelGoalArcMoveCtrl> arcMoveCtrl;  // Without it the flight never lands.
  Handle<LevelGoalScaleCtrl> scaleCtrl;
  float moveDelay = 0.2f;
  Handle<ParticleSystem> trailEffect;
  bool rotateToMoveDirection = false;
  Vec2 endScale{1, 1};
  Event<> onSpawned, onMoveStarted, onMoveCompleted;

  // In the pool container's space; null when its node is inactive.
  BaseIndicatorCtrl* Spawn(Vec2 from, Vec2 to, IndicatorCallback onComplete) override;
  void SetTrailActive(bool active);
  // Back to its pool.
  void MoveCompleted();

 protected:
  void OnEnable() override { SetTrailActive(true); }
  void OnDisable() override;

 private:
  Routine DoMove(Vec2 from, Vec2 to);
  Routine DoRotation();

  float _rotationSpeed = 10;
  Routine move_, rotation_;
  Vec2 _previousPosition{};
};

class PendingPieceIndicatorSpawnableItem : public IndicatorSpawnableItem {
 public:
  Vec2 from{}, to{};

  BaseIndicatorCtrl* Spawn(IndicatorCallback callback) override;
};

class IQPuzzleIndicatorSpawnCtrl : public IndicatorSpawnCtrl {
 public:
  Handle<Node> pendingPieceIndicatorSpawn;  // Where the lobby's indicators start.

  void OnPendingPieceIndicator();
  void OnGrandPrizePieceIndicator(const std::string& puzzleId);
  void OnCollectionOpened() { ClearIndicators(); }
  void OnSettingsStateChanged();

 protected:
  void SubscribeEvents() override;
  void UnsubscribeEvents() override;

 private:
  // A request from `from` to `to`, both in the pool's container's space.
  void Enqueue(IndicatorPoolCtrl& pool, const Node* from, const Node* to, std::function<void()> onComplete = {});
};

// Fires once for each lobby scene.
class IQPuzzlePieceUnlockedIndicatorQueuerCtrl : public Component {
 public:
  static constexpr int MaxIndicatorCount = 10;

  bool triggered = false;

  bool CanTrigger() const;
  void TryTriggerAfterDelay();
  void TriggerAddingPiecesToQueue();
  void OnLobbyAnimationFinished() { TryTriggerAfterDelay(); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Kestrel
