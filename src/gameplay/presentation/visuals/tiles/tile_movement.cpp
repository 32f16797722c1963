#include "gameplay/presentation/visuals/tiles/tile_movement.h"

#include "engine/ui/particles.h"
#include "gameplay/mechanics/butterflies/butterfly_views.h"
#include "gameplay/powerups/core/powerups_gameplay_state.h"
#include "gameplay/presentation/audio_manager.h"
#include "shared/shell/sequencer.h"

namespace Kestrel::Visuals {

void TileFlyHandler::Enter(TileContext& context, const TileFlyData& data) {
  movementConfig_ = data.MovementConfig ? data.MovementConfig : std::make_shared<CellMovementConfig>();
  targetPosition_ = data.CanvasPosition;
  initialPosition_ = context.Transform().position;
  useShadow_ = shadowImage && movementConfig_->showShadow;
  if (useShadow_) shadowImage->color.a = movementConfig_->shadowAlpha;
  currentTime_ = 0;
}

bool TileFlyHandler::Tick(TileContext& context) {
  const CellMovementConfig& config = *movementConfig_;
  Node& node = context.Transform();
  if (currentTime_ >= config.cellMovementTime) {
    node.position = targetPosition_;
    return true;
  }
  currentTime_ += context.DeltaTime;
  const float t = currentTime_ / config.cellMovementTime;  // Past 1 on the last moving frame.
  const float along = config.cellMovementCurve.Evaluate(t), swell = config.cellScaleCurve.Evaluate(t);
  if (useShadow_) {
    const float offset = std::clamp(swell / config.scaleCurveMaxValue, 0.f, 1.f) * config.shadowPositionMaxValue;
    shadowImage->GetNode().position = Vec2(offset, -offset);
  }
  node.position = initialPosition_ + (targetPosition_ - initialPosition_) * along;
  node.scale = Vec2(1 + swell);
  return false;
}

void TileFlyHandler::Exit(TileContext& context) {
  context.Transform().scale = Vec2(1);
  if (useShadow_) shadowImage->color.a = 0;
}

namespace {

constexpr auto kButterflyFlags =
    Layered::TileStateFlags::LaunchingIntoAir | Layered::TileStateFlags::Gliding | Layered::TileStateFlags::Wandering;

bool PowerupRuns() { return PowerupsGameplayState::Get().ActivePowerup != nullptr; }

Tween Eased(Tween tween, const std::optional<Ease>& ease) { return ease ? tween.SetEase(*ease) : tween; }

}  // namespace

void ButterflyTileFlyHandler::Enter(TileContext& context, const TileFlyData& data) {
  flyData_ = data;
  preLaunchDelay_ = Random::Shared().Range(0.25f, 0.6f);
  cyclesToComplete_ = 0;
  isGliding_ = brakedForLanding_ = false;
  moveTween_ = rotateTween_ = landingTween_ = {};
  Switch(StateType::PreLaunch);
  context.SetTargetIndicatorPosition(data.CanvasPosition);
}

void ButterflyTileFlyHandler::Switch(StateType next) {
  stateType_ = next;
  justEnteredState_ = true;
}

bool ButterflyTileFlyHandler::Tick(TileContext& context) {
  const bool entered = std::exchange(justEnteredState_, false);
  switch (stateType_) {
    case StateType::PreLaunch:
      if (entered) context.EnableStateFlags(Layered::TileStateFlags::LaunchingIntoAir);
      if ((preLaunchDelay_ -= context.DeltaTime) < 0) {
        context.DisableStateFlags(Layered::TileStateFlags::LaunchingIntoAir);
        Switch(StateType::Moving);
      }
      return false;
    case StateType::Moving:
      if (entered) StartMoving(context);
      return TickMoving(context);
    case StateType::Landing:
      if (entered) StartLanding(context);
      return !landingTween_.IsActive();
  }
  return false;
}

void ButterflyTileFlyHandler::StartMoving(TileContext& context) {
  const ButterflyConfigDataModel& settings = *config;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButterflyLaunch();
  GetNode().SetAsLastSibling();
  if (scaleTweenRoot)
    context.RegisterTween(
        Eased(Tweens::Scale(*scaleTweenRoot, context.TileArchetype.MovementScale, settings.movingScaleDuration),
              settings.movingScaleEase));
  int speed = static_cast<int>(context.TileArchetype.MovementSpeed);
  if (PowerupRuns()) speed = static_cast<int>(settings.butterflyPowerupSpeedModifier * speed);
  moveTween_.Kill();
  rotateTween_.Kill();
  Node& node = context.Transform();
  const Vec2 target = flyData_.CanvasPosition, from = node.position;
  moveTween_ = context.RegisterTween(
      Eased(Tweens::Move(node, target, glm::distance(from, target) / static_cast<float>(speed)),
            settings.movingTranslationEase)
          .OnUpdate(*this, [this, &node, target] {
            if (!brakedForLanding_ && glm::distance(node.position, target) < config->movingBrakingDistance)
              brakedForLanding_ = true;
          }));
  if (settings.clampFlightRotation && settings.rotationalRange >= 1) {
    rotateTween_ = RandomRotation(context);
    return;
  }
  const Vec2 way = target - from;
  // The picture faces up: it turns from there towards its way.
  const float facing =
      glm::length(way) > 0.00001f ? std::atan2(way.y, way.x) * 180 / std::numbers::pi_v<float> - 90 : 0;
  rotateTween_ = context.RegisterTween(
      Eased(Tweens::RotateShortestWay(node, facing, settings.movingRotationDuration), settings.movingRotationEase)
          .OnUpdate(*this, [this, &context] { MoveShadow(context); }));
}

bool ButterflyTileFlyHandler::TickMoving(TileContext& context) {
  const ButterflyConfigDataModel& settings = *config;
  if (!brakedForLanding_ && context.HasCompletedXAnimationCycles(static_cast<float>(cyclesToComplete_))) {
    if (isGliding_) {
      cyclesToComplete_ = Random::Shared().Next(settings.glideCyclesMin, settings.glideCyclesMax + 1);
      context.EnableStateFlags(Layered::TileStateFlags::Gliding);
      context.DisableStateFlags(Layered::TileStateFlags::Wandering);
    } else {
      cyclesToComplete_ = Random::Shared().Next(settings.flapCyclesMin, settings.flapCyclesMax + 1);
      context.EnableStateFlags(Layered::TileStateFlags::Wandering);
      context.DisableStateFlags(Layered::TileStateFlags::Gliding);
    }
    isGliding_ = !isGliding_;
  }
  if (!moveTween_.IsActive()) {
    context.DisableStateFlags(Layered::TileStateFlags::Wandering | Layered::TileStateFlags::Gliding);
    Switch(StateType::Landing);
  }
  return false;
}

void ButterflyTileFlyHandler::StartLanding(TileContext& context) {
  const ButterflyConfigDataModel& settings = *config;
  context.HideTargetIndicator();
  GetNode().SetSiblingIndex(0);
  const float seconds = settings.landingDuration * (PowerupRuns() ? settings.landingDurationPowerupModifier : 1);
  if (scaleTweenRoot)
    landingTween_ = context.RegisterTween(Eased(Tweens::Scale(*scaleTweenRoot, 1, seconds), settings.landingEase));
  if (settings.rotationalRange >= 1) RandomRotation(context);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButterflyLand();
}

Tween ButterflyTileFlyHandler::RandomRotation(TileContext& context) {
  const ButterflyConfigDataModel& settings = *config;
  const float angle =
      settings.rotationalRange < 1
          ? 0.f
          : static_cast<float>(Random::Shared().Next(-settings.rotationalRange, settings.rotationalRange));
  return context.RegisterTween(
      Eased(Tweens::RotateShortestWay(context.Transform(), angle, settings.randomRotationDuration),
            settings.randomRotationEase)
          .OnUpdate(*this, [this, &context] { MoveShadow(context); }));
}

void ButterflyTileFlyHandler::MoveShadow(TileContext& context) {
  if (shadowCtrl)
    shadowCtrl->SetPosition(context.Transform().rotation,
                            std::max(scaleTweenRoot ? scaleTweenRoot->scale.x : 1.f, 1.f));
}

void ButterflyTileFlyHandler::Exit(TileContext& context) {
  GetNode().scale = Vec2(1);
  context.HideTargetIndicator();
  context.DisableStateFlags(kButterflyFlags);
}

void TileDropHandler::Enter(TileContext&, const TileDropData& data) {
  stateType_ = StateType::Dropping;
  currentSpeed_ = accelerationTime_ = 0;
  targetYPos_ = data.CanvasPosition.y;
  bounceAtEnd_ = data.AllowBounce;
  bounceTween_ = {};
}

bool TileDropHandler::Tick(TileContext& context) {
  if (stateType_ == StateType::Bouncing) return !bounceTween_.IsActive();
  Node& node = context.Transform();
  accelerationTime_ += context.DeltaTime;
  currentSpeed_ =
      config->accelerationCurve.Evaluate(accelerationTime_ / config->accelerationDuration) * config->gridMovementSpeed;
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
  context.Transform().position = targetPosition_;
  context.EnableStateFlags(Layered::TileStateFlags::FinishedSpawningFromOtherTile);
}

}  // namespace Kestrel::Visuals
