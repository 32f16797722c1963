/*
 * Moves tiles in three ways that share one protocol: Enter stores the goal and resets the
 * progress, Tick returns true once the movement is over, and Exit puts back what the movement
 * altered. Enter must come first, as the other two rely on the fields it sets. The flight and the
 * drop advance by the context's DeltaTime, while the seed starts its tweens in Enter and then
 * waits for its scale sequence.
 */
#include "gameplay/presentation/visuals/tiles/tile_movement.h"

#include "engine/ui/particles.h"
#include "gameplay/core/audio_manager.h"
#include "shared/shell/sequencer.h"

namespace Kestrel::Visuals {

void TileFlyHandler::Enter(TileContext& context, const TileFlyData& data) {
  movementConfig_ = data.MovementConfig ? data.MovementConfig : std::make_shared<CellMovementConfig>();
  targetPosition_ = data.CanvasPosition;
  initialPosition_ = context.Transform().position;
  // Decided once per flight, so that Exit hides the shadow only if Enter showed it.
  useShadow_ = shadowImage && movementConfig_->showShadow;
  if (useShadow_) shadowImage->color.a = movementConfig_->shadowAlpha;
  currentTime_ = 0;
}

bool TileFlyHandler::Tick(TileContext& context) {
  const CellMovementConfig& config = *movementConfig_;
  Node& node = context.Transform();
  // Tested before the time advances, so the exact target is set one Tick after the time runs out.
  // With a time of 0.5 and frames of 0.2, three Ticks move the tile at t = 0.4, 0.8 and 1.2, and
  // the fourth snaps it and ends. A time of 0 ends here at once, before the division.
  if (currentTime_ >= config.cellMovementTime) {
    node.position = targetPosition_;
    return true;
  }
  currentTime_ += context.DeltaTime;
  const float t = currentTime_ / config.cellMovementTime;  // Past 1 on the last moving frame.
  const float along = config.cellMovementCurve.Evaluate(t), swell = config.cellScaleCurve.Evaluate(t);
  if (useShadow_) {
    // With a swell of 0.25, a curve maximum of 0.5 and a largest shift of 40, the shadow moves 20
    // right and 20 down. The clamp keeps it in place for a negative swell.
    const float offset = std::clamp(swell / config.scaleCurveMaxValue, 0.f, 1.f) * config.shadowPositionMaxValue;
    shadowImage->GetNode().position = Vec2(offset, -offset);
  }
  node.position = initialPosition_ + (targetPosition_ - initialPosition_) * along;
  node.scale = Vec2(1 + swell);
  return false;
}

void TileFlyHandler::Exit(TileContext& context) {
  // The last frame's swell need not be 0, so the scale is reset here.
  context.Transform().scale = Vec2(1);
  if (useShadow_) shadowImage->color.a = 0;
}

void TileDropHandler::Enter(TileContext&, const TileDropData& data) {
  stateType_ = StateType::Dropping;
  currentSpeed_ = accelerationTime_ = 0;
  targetYPos_ = data.CanvasPosition.y;
  bounceAtEnd_ = data.AllowBounce;
  bounceTween_ = {};
}

bool TileDropHandler::Tick(TileContext& context) {
  // Once bouncing, the fall is over and the state lasts as long as the tween.
  if (stateType_ == StateType::Bouncing) return !bounceTween_.IsActive();
  Node& node = context.Transform();
  accelerationTime_ += context.DeltaTime;
  // The curve gives a share of the full speed: at 0.5 of 1000, a frame of 0.02 seconds lowers the
  // tile by 10.
  currentSpeed_ =
      config->accelerationCurve.Evaluate(accelerationTime_ / config->accelerationDuration) * config->gridMovementSpeed;
  // Stops a long frame from passing the target and makes the landing height exact, which the test
  // for landing below relies on.
  node.position.y = std::max(node.position.y - currentSpeed_ * context.DeltaTime, targetYPos_);
  if (appleTrail) appleTrail->size.y = currentSpeed_ * config->trailLengthMultiplier;
  if (node.position.y > targetYPos_) return false;
  if (appleTrail) Tweens::To(*appleTrail, appleTrail->size.y, 0.f, 0.1f);  // Outlives the state, which ends now.
  if (!bounceAtEnd_) return true;
  stateType_ = StateType::Bouncing;
  if (onBounce) onBounce();
  if (bounceEffect) bounceEffect->Play();
  bounceTween_ =
      context.TweenPunchAnchorPos(Vec2(0, config->bounceAmount), config->bounceDuration, config->bounceVibrato, 0);
  if (config->bounceEase) bounceTween_.SetEase(*config->bounceEase);
  return false;
}

void SpawnTileFromOtherTileHandler::Enter(TileContext& context, const SpawnTileFromTileData& data) {
  const FlowerAnimationConfigDataModel& config = *flowerAnimConfig;
  context.PlayFeedback(enterFeedback);
  Node& node = context.Transform();
  targetPosition_ = data.TargetPosition;
  // The height is added to the distance, so a seed with no way to go still arcs: 500 away, plus
  // 500, at 1000 a second takes 1 second, half of it growing and half shrinking. The move and the
  // scale share this time and end together.
  const float seconds =
      (glm::distance(node.position, targetPosition_) + config.seedHeightInPixels) / config.speedInPixelsPerSecond;
  context.TweenAnchorPos(targetPosition_, seconds).SetEase(config.seedMoveEase);
  Node& root = scaleRoot ? *scaleRoot : node;
  sequence_ = context.RegisterTween(
      Tweens::Sequence(root)
          .Append(Tweens::Scale(root, config.seedScaleAtTopOfArc, seconds / 2).SetEase(config.seedScaleUpEase))
          .Append(Tweens::Scale(root, 1, seconds / 2).SetEase(config.seedScaleDownEase)));
  // Not registered: the spin runs on past a cancelled spawn.
  Tweens::Rotate(GetNode(), -360 * config.seedNumRotations, seconds).SetRelative().SetEase(config.seedRotationEase);
}

void SpawnTileFromOtherTileHandler::Exit(TileContext& context) {
  context.PlayFeedback(landFeedback);
  if (onLandedSequence) onLandedSequence->Play();
  (scaleRoot ? *scaleRoot : context.Transform()).scale = Vec2(1);
  // Changes nothing after a finished arc; after one stopped midway it puts the tile on its cell.
  context.Transform().position = targetPosition_;
  context.EnableStateFlags(Layered::TileStateFlags::FinishedSpawningFromOtherTile);
}

}  // namespace Kestrel::Visuals
