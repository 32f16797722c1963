// What flies from the board to a goal when a move collects something that counts. The rules raise their collected
// events; a spawn controller turns each into a request and lets the requests take off one by one, each taking an
// indicator from the pool of its kind. A flight always ends in its landing: one that cannot start, or that is taken
// back on the way, settles at once as if it had landed, so that nothing waits for it for ever.
#pragma once

#include "gameplay/core/mechanic_view_table.h"
#include "gameplay/presentation/pool.h"
#include "prelude.h"
#include "shared/data/board.h"
#include "shared/data/enums.h"

namespace Engine {
class ParticleSystem;
}

namespace Kestrel {

class LevelGoalArcMoveCtrl;
class LevelGoalScaleCtrl;
class ScoreGoalHudCtrl;
struct IData;
struct PointsScoredDto;

class IndicatorPoolCtrl : public PoolCtrl {
 public:
  IndicatorType indicatorTypes = IndicatorType::None;

  bool MatchesIndicatorType(IndicatorType type) const { return HasFlag(indicatorTypes, type); }
};

// The first pool that serves every kind in `type`.
IndicatorPoolCtrl* FindIndicatorPool(std::span<const Handle<IndicatorPoolCtrl>> pools, IndicatorType type);

class BaseIndicatorCtrl;

struct IndicatorCompletedData {
  Handle<BaseIndicatorCtrl> Instance;
  Vec2 Velocity{};
};
using IndicatorCallback = std::function<void(const IndicatorCompletedData&)>;

class BaseIndicatorCtrl : public Component {
 public:
  // Null when it does not take off.
  virtual BaseIndicatorCtrl* Spawn(Vec2 from, Vec2 to, IndicatorCallback onComplete) = 0;
};

// Flies along an arc and grows or shrinks to its place on the way.
class ArcMoveProgressIndicatorCtrl : public BaseIndicatorCtrl {
 public:
  Handle<LevelGoalArcMoveCtrl> arcMoveCtrl;
  Handle<LevelGoalScaleCtrl> scaleCtrl;
  float moveDelay = 0.2f;
  int flyUpSoundDelayMs = 1;
  Handle<Image> image, glow;
  Handle<ParticleSystem> launchEffect, trailEffect, landedEffect;
  bool rotateToMoveDirection = false;
  Event<> onSpawned;

  BaseIndicatorCtrl* Spawn(Vec2, Vec2, IndicatorCallback) override { return nullptr; }
  Routine DoMove(Vec2 from, Vec2 to, Vec2 scale);
  // Also run when a flight is cut short, for whatever waits for its landing.
  virtual void MoveCompleted();
  Routine DoRotation();
  float GetHudScale(const Node& target) const;
  void SetImage(Sprite sprite);
  virtual void SetImageActive(bool active);
  virtual void SetTrailActive(bool active);
  Vec2 Velocity() const;
  static void PlayParticleSystem(ParticleSystem* effect);

 protected:
  void OnEnable() override;
  void OnDisable() override;

  float _rotationSpeed = 10;
  Routine rotation_;
  Vec2 _previousPosition{};

 private:
  bool inFlight_ = false;
};

// Placed on the cell of a collected x2 block.
class MultiplierIndicatorCtrl : public BaseIndicatorCtrl {
 public:
  Event<> onSpawned;

  BaseIndicatorCtrl* Spawn(Vec2 from, Vec2 to, IndicatorCallback onComplete) override;
};

// The points of a move, flying to the score goal's bar, which counts them when they land.
class ScoreProgressIndicatorCtrl : public BaseIndicatorCtrl {
 public:
  Handle<LevelGoalArcMoveCtrl> arcMover;
  Handle<Text> text;
  float scoreSpawnYOffset = 64;
  // Where set, the points take off at least `reach` inside the board, as a classic game's points stand on it.
  Handle<Node> board;
  Vec2 reach{};
  Event<> onSpawned, onMoveStarted, onMoveCompleted;

  BaseIndicatorCtrl* Spawn(Vec2 from, Vec2 to, IndicatorCallback onComplete) override;
  void Spawn(Vec2 from, Vec2 to, int pointsScored, Handle<ScoreGoalHudCtrl> scoreHud);

 protected:
  void OnDisable() override { Land(); }

 private:
  void Land();

  int points_ = 0;
  Handle<ScoreGoalHudCtrl> scoreHud_;
};

// A request for one indicator.
class IndicatorSpawnableItem {
 public:
  virtual ~IndicatorSpawnableItem() = default;

  virtual IndicatorType Type() const { return type_; }
  virtual void SetType(IndicatorType type) { type_ = type; }
  Vec3 OriginPosition{};  // Where it starts when there is no classic board.
  Handle<IndicatorPoolCtrl> PoolCtrl;
  std::function<void()> OnComplete;  // Its landing, run at once when it cannot take off.

  virtual BaseIndicatorCtrl* Spawn(IndicatorCallback callback) = 0;
  // Spawns it, or settles it when no indicator takes off.
  BaseIndicatorCtrl* SpawnOrSettle(IndicatorCallback callback = {});

 protected:
  // The indicator of an object from the pool; an object without one goes back at once.
  template <class T>
  T* GetIndicatorCtrlFromPool() const {
    Node* item = PoolCtrl ? PoolCtrl->GetPoolItem() : nullptr;
    if (!item) return nullptr;
    if (T* indicator = item->Find<T>(Search::IncludeInactive)) return indicator;
    item->SetActive(false);
    return nullptr;
  }
  Node& Container() const;

 private:
  IndicatorType type_ = IndicatorType::None;
};

class GameMechanicIndicatorSpawnableItem : public IndicatorSpawnableItem {
 public:
  Cell cell;

  // The cell's centre in the container, or the origin when there is no classic board.
  Vec2 GetCellAnchoredPosition(const Node& container) const;
};

class MultiplierIndicatorSpawnableItem : public GameMechanicIndicatorSpawnableItem {
 public:
  BaseIndicatorCtrl* Spawn(IndicatorCallback callback) override;
};

class ScoreIndicatorSpawnableItem : public IndicatorSpawnableItem {
 public:
  IndicatorType Type() const override { return IndicatorType::Score; }
  void SetType(IndicatorType) override {}

  Vec2 fromPoint{};
  int pointsScored = 0;
  Handle<ScoreGoalHudCtrl> scoreHud;

  BaseIndicatorCtrl* Spawn(IndicatorCallback callback) override;
};

// Lets its queue of requests take off one at a time.
class IndicatorSpawnCtrl : public Component {
 public:
  float spawnDelayWhenMultipleIndicators = 0.1f;
  std::vector<Handle<IndicatorPoolCtrl>> indicatorPools;

  IndicatorPoolCtrl* GetPool(IndicatorType type) const { return FindIndicatorPool(indicatorPools, type); }
  void ClearIndicators();
  void Enqueue(std::shared_ptr<IndicatorSpawnableItem> item) { _indicatorQueue.push_back(std::move(item)); }
  std::size_t QueuedCount() const { return _indicatorQueue.size(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  virtual void SubscribeEvents() = 0;
  virtual void UnsubscribeEvents() = 0;

 private:
  Routine RunQueue();

  Routine queue_;
  std::deque<std::shared_ptr<IndicatorSpawnableItem>> _indicatorQueue;
};

// Turns the collected events of the level's goals into requests.
class GameMechanicIndicatorSpawnCtrl : public IndicatorSpawnCtrl {
 public:
  Handle<ScoreGoalHudCtrl> scoreGoalHudCtrl;

  // The classic grid reports where a shape was dropped before it scores it: where its points take off.
  void OnShapeDropped(Vec2 worldPosition);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void SubscribeEvents() override;
  void UnsubscribeEvents() override;

 private:
  void WakeForBoardLayers();
  void Watch(JourneyGoalType kind);
  void OnPointsScored(const IData* shape, const PointsScoredDto& points);
  void OnMultiplierCollected(const Cell& cell);

  int _previousScore = 0;
  std::optional<Vec2> lastDrop_;
};

}  // namespace Kestrel
