// A visual tile shows one tile of the layered engine's board. Every transition a clip asks of it (enter, exit, fly,
// drop, spawn from another tile, collect, shield) ends in exactly one report to the board through TileActions, even
// when its handler is missing or its routine fails, so that the track that waits on it always moves on. A tile is
// pooled: each initialisation counts up InitCounter, and what an earlier initialisation still has running reports
// nothing.
// It offers a health handler's Reduce and the context's TweenRotate; this game's view sets hit points and turns no
// tile.
#pragma once

#include "engine/anim/tween.h"
#include "gameplay/classic/cell_movement.h"
#include "gameplay/logic/layered/messages.h"
#include "gameplay/logic/layered/tile_archetypes.h"
#include "gameplay/presentation/visuals/sequence.h"
#include "prelude.h"

namespace Kestrel {
class FeedbackBehaviour;
}

namespace Kestrel::Visuals {

using Layered::CellPosition, Layered::TileVariant, Layered::TileHp, Layered::TileShield, Layered::TileSize;
using Layered::TileArchetype, Layered::TileInitData, Layered::TileStateFlags, Layered::HpChange;

class Tile;
class TileContext;

// Sends that many indicators from the tile to its goal.
using SpawnIndicator = std::function<void(int count)>;

struct TileActions {
  // With the track to advance, or none.
  std::function<void(Tile&, std::optional<TrackId>)> OnStateFinished;
  std::function<void(Tile&, bool flying)> OnSetRenderingOrder;
  // As the tile's collection begins: its flights go to the goal that collected it, even if the journey has moved on to
  // another level by the time they take off.
  std::function<SpawnIndicator(Tile&)> OnCollectionStarted;
  std::function<void(Tile&, const Template& feedback)> OnPlayFeedback;
  std::function<void(Tile&)> OnEnter, OnExit;
};

struct TileFlyData {
  Layered::CellPosition CellPosition;
  Vec2 CanvasPosition{};
  std::shared_ptr<const CellMovementConfig> MovementConfig;
};

struct TileDropData {
  Vec2 CanvasPosition{};
  bool AllowBounce = false;
};

struct TileCollectData {
  float CollectionDelay = 0;
  int CollectionTimes = 0;
  std::optional<Layered::HpChange> NewHp;
  bool WillGetCleared = false;
};

struct SpawnTileFromTileData {
  Vec2 OriginPosition{}, TargetPosition{};
};

enum class TileStateType { None, Flying, Dropping, Spawning };
ENUM_NAMES(TileStateType, None, Flying, Dropping, Spawning)

// The contracts of the handlers that a tile's template carries. A tile finds each on its own node.
struct ITileThemer {
  virtual ~ITileThemer() = default;
  virtual void ApplyTheme(Layered::TileVariant variant) = 0;
};

struct ITileEnterHandler {
  virtual ~ITileEnterHandler() = default;
  virtual void OnEnterInstant() = 0;
  virtual Routine OnEnter() = 0;
};

struct ITileExitHandler {
  virtual ~ITileExitHandler() = default;
  virtual Routine OnExit(std::shared_ptr<TileContext> context) = 0;
};

// A movement state, ticked every frame until it is complete.
struct IStateHandler {
  virtual ~IStateHandler() = default;
  virtual bool Tick(TileContext& context) = 0;
  virtual void Exit(TileContext& context) = 0;
};

template <class Data>
struct IDataStateHandler : IStateHandler {
  virtual void Enter(TileContext& context, const Data& data) = 0;
};

struct ITileFlyHandler : IDataStateHandler<TileFlyData> {};
struct ITileDropHandler : IDataStateHandler<TileDropData> {};
struct ITileSpawnedFromOtherTileHandler : IDataStateHandler<SpawnTileFromTileData> {};

struct ITileCollectHandler {
  virtual ~ITileCollectHandler() = default;
  virtual void OnCollectInstant(const TileCollectData& data, const SpawnIndicator& spawnIndicator) = 0;
  virtual Routine OnCollect(TileCollectData data, SpawnIndicator spawnIndicator) = 0;
};

struct ITileAbsorbHandler {
  virtual ~ITileAbsorbHandler() = default;
  virtual void AbsorbTile(Vec2 velocity) = 0;
  virtual Node& GetAbsorptionDestination() = 0;
};

class HealthHandler : public Component {
 public:
  Layered::TileHp Hp;

  virtual void Initialize(Layered::TileHp value) = 0;
  virtual void Set(Layered::TileHp value, int difference) = 0;
  void Reduce(int amount) { Set({Hp.value - amount}, amount); }
};

class ShieldHandler : public Component {
 public:
  virtual void InitializeShield(TileContext& context, Layered::TileShield value) = 0;
  virtual void ChangeShield(TileContext& context, Layered::TileShield value) = 0;
};

class AbstractTileStateEvaluator : public Component {
 public:
  virtual void Evaluate(Layered::TileStateFlags flags) = 0;
  // 1.0 for each completed loop of the current animation.
  virtual float GetNormalizedTime() const = 0;
};

class TileCullHandler : public Component {
 public:
  void SetCullState(bool culled);
};

// What one initialisation of a tile knows; a new one comes with each.
class TileContext {
 public:
  TileContext(Node& transform, Handle<Node> targetIndicator, Layered::TileArchetype archetype,
              std::function<void(const Template&)> playFeedback);
  TileContext(const TileContext&) = delete;
  ~TileContext() { Dispose(); }

  Handle<Node> transform;
  Handle<Node> targetIndicator;
  std::vector<Tween> tweens;  // Of the active transition.
  float DeltaTime = 0;
  float AnimationNormalizedTime = 0;
  Layered::TileStateFlags StateFlags = Layered::TileStateFlags::Idle;
  bool StateDirty = true;
  Layered::TileArchetype TileArchetype;
  TileStateType ActiveStateType = TileStateType::None;
  IStateHandler* ActiveState = nullptr;  // A component on the tile's own node.

  Node& Transform() const { return *transform; }
  void EnableStateFlags(Layered::TileStateFlags flags);
  void DisableStateFlags(Layered::TileStateFlags flags);
  Tween RegisterTween(Tween tween);
  // Kills without completing.
  void CancelTweens();
  Tween TweenAnchorPos(Vec2 target, float seconds);
  Tween TweenRotate(float degrees, float seconds);
  Tween TweenPunchAnchorPos(Vec2 punch, float seconds, int vibrato, float elasticity);
  void PlayFeedback(const Template& feedback) const;
  void SetTargetIndicatorPosition(Vec2 canvasPosition);
  void HideTargetIndicator();
  bool HasCompletedXAnimationCycles(float cycles) const { return AnimationNormalizedTime > cycles; }
  // Destroys the landing marker.
  void Dispose();

 private:
  std::function<void(const Template&)> playFeedback_;
};

class Tile : public Component {
 public:
  Handle<HealthHandler> healthHandler;
  Handle<ShieldHandler> shieldHandler;
  Handle<TileCullHandler> cullHandler;
  Handle<AbstractTileStateEvaluator> stateEvaluator;
  std::vector<Handle<Image>> mainImages;

  int InitCounter = 0;
  int ActiveSequenceIndex = 0;
  Layered::TileId TileId;
  MechanicBlockTypes Type = MechanicBlockTypes::None;
  Layered::TileVariant Variant;
  Layered::TileSize Size;

  std::shared_ptr<TileContext> Init(Layered::TileId tileId, Layered::TileHp hp, Layered::TileShield shield,
                                    Layered::TileVariant variant, const Sprite& sprite, Handle<Node> targetIndicator,
                                    std::shared_ptr<const TileActions> tileActions, Vec2 anchoredPosition,
                                    Layered::TileArchetype archetype);
  TileContext& Context() const { return *context_; }

  void Enter(bool instant);
  void Exit(std::optional<TrackId> trackToAdvance);
  void Fly(const TileFlyData& data);
  void Drop(const TileDropData& data);
  void SpawnFromTile(const SpawnTileFromTileData& data);
  void Collect(const TileCollectData& data);
  void SetShieldValue(Layered::TileShield value);
  void SetCullState(bool culled);
  void ChangeStateFlags(bool enable, Layered::TileStateFlags flags);
  // False while a drop or a spawn from another tile plays.
  bool CanTransitionNow() const;
  void AbsorbTile(Vec2 velocity);
  Node& GetAbsorptionDestination();
  Vec2 GetPosition() const { return GetNode().WorldPosition(); }
  Vec2 GetCanvasPosition() const { return GetNode().position; }
  void SetPosition(Vec2 world) { GetNode().SetWorldPosition(world); }
  void SetAnchoredPosition(Vec2 position) { GetNode().position = position; }

 protected:
  void Update() override;

 private:
  // False, having reported the transition, when the tile lacks the handler.
  template <class Data>
  bool EnterState(Layered::TileStateFlags flag, TileStateType type, IDataStateHandler<Data>* handler, const Data& data);
  void EndActiveState(bool cancelled);
  // Ends the active state, runs the routine to its end and then reports, with the track.
  void RunRoutine(Routine routine, std::optional<TrackId> trackToAdvance);
  Routine AwaitAndReport(Routine routine, std::optional<TrackId> trackToAdvance, int initialisation);
  // The handler of that contract on the tile's node; when there is none, logs it.
  template <class Contract>
  Contract* HandlerOrLog();
  // The same, and without one reports the transition as finished, so that its track goes on.
  template <class Contract>
  Contract* HandlerOrFinish(std::optional<TrackId> track = {});
  void Finished(std::optional<TrackId> track);

  Layered::TileStateFlags activeStateFlags_ = Layered::TileStateFlags::Idle;
  std::shared_ptr<TileContext> context_;
  std::shared_ptr<const TileActions> tileActions_;
};

// How the pool and the board make the tiles of one kind.
struct TileConfig {
  Template Template;  // Its node carries a Tile.
  int InitialPoolCapacity = 16;
  Engine::Template LandingIndicatorTemplate;  // Optional.
  float FlyFromOutsideBoardOffset = 96;
};

}  // namespace Kestrel::Visuals
