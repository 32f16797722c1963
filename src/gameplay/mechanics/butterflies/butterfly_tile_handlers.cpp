/*
 * Runs a butterfly's hop as a small state machine, and hands the tile's variant to its themer.
 * Enter stores the flight and begins with the wait; each Tick then serves the current state, which
 * starts its tweens on its first tick and watches for their end. Tick returns true only in the
 * landing state, once the landing tween is no longer active. The tweens' update callbacks reach
 * back into the handler to note the braking and to move the shadow. Exit resets the node's scale,
 * the target indicator and the state flags.
 */
#include "gameplay/mechanics/butterflies/butterfly_tile_handlers.h"

#include "gameplay/core/audio_manager.h"
#include "gameplay/core/powerups_gameplay_state.h"
#include "gameplay/mechanics/butterflies/butterfly_views.h"

namespace Kestrel::Visuals {

void ButterflyTileThemer::ApplyTheme(Layered::TileVariant variant) {
  if (themer) themer->ApplyTheme(variant.value);
}

namespace {

constexpr auto kButterflyFlags =
    Layered::TileStateFlags::LaunchingIntoAir | Layered::TileStateFlags::Gliding | Layered::TileStateFlags::Wandering;

bool PowerupRuns() { return PowerupsGameplayState::Get().ActivePowerup != nullptr; }

Tween Eased(Tween tween, const std::optional<Ease>& ease) { return ease ? tween.SetEase(*ease) : tween; }

}  // namespace

void ButterflyTileFlyHandler::Enter(TileContext& context, const TileFlyData& data) {
  flyData_ = data;
  // Drawn anew for each hop, so butterflies sent off together take off at different moments.
  preLaunchDelay_ = Random::Shared().Range(0.25f, 0.6f);
  cyclesToComplete_ = 0;
  isGliding_ = brakedForLanding_ = false;
  moveTween_ = rotateTween_ = landingTween_ = {};
  Switch(StateType::PreLaunch);
  context.SetTargetIndicatorPosition(data.CanvasPosition);
}

// The next state does its entry work on the following Tick, not within the one that switches.
void ButterflyTileFlyHandler::Switch(StateType next) {
  stateType_ = next;
  justEnteredState_ = true;
}

bool ButterflyTileFlyHandler::Tick(TileContext& context) {
  // Read and cleared before the switch statement, so that a Switch made during this tick sets the
  // flag again for the next one. Clearing it at the end would lose the new state's entry work, and
  // its tweens would not start.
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
  // The speed is cut to a whole number, and again after the powerup's modifier: 301 with the
  // default modifier of 1.5 becomes 451, not 451.5.
  int speed = static_cast<int>(context.TileArchetype.MovementSpeed);
  if (PowerupRuns()) speed = static_cast<int>(settings.butterflyPowerupSpeedModifier * speed);
  moveTween_.Kill();
  rotateTween_.Kill();
  Node& node = context.Transform();
  const Vec2 target = flyData_.CanvasPosition, from = node.position;
  // The duration follows from the distance, so near and far targets are reached at the same
  // average speed: 600 units at speed 300 take 2 seconds.
  moveTween_ = context.RegisterTween(
      Eased(Tweens::Move(node, target, glm::distance(from, target) / static_cast<float>(speed)),
            settings.movingTranslationEase)
          .OnUpdate(*this, [this, &node, target] {
            // Stays set for the rest of the hop. TickMoving then draws no further flap or glide
            // run, so the one in progress lasts until the move ends.
            if (!brakedForLanding_ && glm::distance(node.position, target) < config->movingBrakingDistance)
              brakedForLanding_ = true;
          }));
  // With the clamp and a range of at least 1, the flight gets only a small random tilt, and the
  // turn towards the target below is left out.
  if (settings.clampFlightRotation && settings.rotationalRange >= 1) {
    rotateTween_ = RandomRotation(context);
    return;
  }
  // A way straight to the right gives an angle of 0 and so a facing of -90; straight up gives 90
  // and so 0. A way of nearly no length has no direction and also gets 0.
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
  // A new run begins once the last one has played its number of loops. Here isGliding_ tells which
  // run comes next, not which one is playing: Enter sets it to false, so flapping comes first, and
  // the flip below then makes gliding follow.
  if (!brakedForLanding_ && context.HasCompletedXAnimationCycles(static_cast<float>(cyclesToComplete_))) {
    if (isGliding_) {
      cyclesToComplete_ = Random::Shared().Next(settings.glideCyclesMin, settings.glideCyclesMax + 1);
      context.EnableStateFlags(Layered::TileStateFlags::Gliding);
      context.DisableStateFlags(Layered::TileStateFlags::Wandering);
    } else {
      // Next leaves out its upper bound, so the + 1 lets the maximum be drawn: the defaults 3 and
      // 6 give 3, 4, 5 or 6 loops.
      cyclesToComplete_ = Random::Shared().Next(settings.flapCyclesMin, settings.flapCyclesMax + 1);
      context.EnableStateFlags(Layered::TileStateFlags::Wandering);
      context.DisableStateFlags(Layered::TileStateFlags::Gliding);
    }
    isGliding_ = !isGliding_;
  }
  // The end of the move tween, not the braking distance, starts the landing. Both flight flags go
  // off here, as either may be set at that moment.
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
  // With the default settings a landing takes 0.5 seconds, or 0.5 * 0.75 = 0.375 while a powerup
  // runs.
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

// The height is read from the scale of scaleTweenRoot and held at 1 or more, so a butterfly at or
// below its resting size counts as being on the ground. Called on each update of a turn, because
// the shadow's offset depends on the rotation too.
void ButterflyTileFlyHandler::MoveShadow(TileContext& context) {
  if (shadowCtrl)
    shadowCtrl->SetPosition(context.Transform().rotation,
                            std::max(scaleTweenRoot ? scaleTweenRoot->scale.x : 1.f, 1.f));
}

void ButterflyTileFlyHandler::Exit(TileContext& context) {
  GetNode().scale = Vec2(1);
  context.HideTargetIndicator();
  // Clears all three flags, whichever state the hop had reached.
  context.DisableStateFlags(kButterflyFlags);
}

}  // namespace Kestrel::Visuals
