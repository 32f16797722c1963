// The movement states that a tile plays frame by frame: a flight to a cell, a drop to a cell with a bounce, and a seed
// that flies out of another tile; a kind's own movements are its mechanic's (the butterfly's hop). The flight and the
// drop compute their positions every frame; what the others tween is registered with the tile, so that a cancelled
// state stops at once.
#pragma once

#include "engine/ui/particles.h"
#include "gameplay/presentation/visuals/tiles/tile.h"
#include "gameplay/presentation/visuals/tiles/tile_movement_settings.h"
#include "prelude.h"

namespace Kestrel {
class SequencerCtrl;
}  // namespace Kestrel

namespace Kestrel::Visuals {

// Along the movement's curve, swelling by its scale curve, with a shadow that falls away as it swells.
class TileFlyHandler : public Component, public ITileFlyHandler {
 public:
  Handle<Image> shadowImage;  // Optional.

  void Enter(TileContext& context, const TileFlyData& data) override;
  bool Tick(TileContext& context) override;
  void Exit(TileContext& context) override;

 private:
  std::shared_ptr<const CellMovementConfig> movementConfig_;
  Vec2 initialPosition_{}, targetPosition_{};
  bool useShadow_ = false;
  float currentTime_ = 0;
};

// Straight down, faster and faster, then perhaps a bounce.
class TileDropHandler : public Component, public ITileDropHandler {
 public:
  std::shared_ptr<const AppleAnimationConfigDataModel> config = std::make_shared<AppleAnimationConfigDataModel>();
  Handle<Node> appleTrail;  // Optional: its height shows the speed.
  Handle<ParticleSystem> bounceEffect;
  std::function<void()> onBounce;  // The bounce's sound.

  void Enter(TileContext& context, const TileDropData& data) override;
  bool Tick(TileContext& context) override;
  void Exit(TileContext&) override {}

 private:
  enum class StateType { Dropping, Bouncing };
  StateType stateType_ = StateType::Dropping;
  float currentSpeed_ = 0, accelerationTime_ = 0, targetYPos_ = 0;
  bool bounceAtEnd_ = false;
  Tween bounceTween_;
};

// Arcs out of its origin tile to its cell, swelling at the top and spinning; a cancelled spawn still lands.
class SpawnTileFromOtherTileHandler : public Component, public ITileSpawnedFromOtherTileHandler {
 public:
  std::shared_ptr<const FlowerAnimationConfigDataModel> flowerAnimConfig =
      std::make_shared<FlowerAnimationConfigDataModel>();
  Handle<Node> scaleRoot;
  Template enterFeedback, landFeedback;
  Handle<SequencerCtrl> onLandedSequence;

  void Enter(TileContext& context, const SpawnTileFromTileData& data) override;
  bool Tick(TileContext&) override { return !sequence_.IsActive(); }
  void Exit(TileContext& context) override;

 private:
  Tween sequence_;
  Vec2 targetPosition_{};
};

}  // namespace Kestrel::Visuals
