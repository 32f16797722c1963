/*
 * Changes the settings of particle systems and waits for effects to finish. The setters write
 * straight into the system's settings and skip an empty handle. Both waits poll once the effect is
 * known to exist, and treat one that disappears meanwhile as finished, so neither can hang on a
 * destroyed effect.
 */
#include "shared/palefern/vfx_extensions.h"

namespace Palefern::VfxExtensions {
namespace {

// The handle is taken by value because the routine outlives the call that started it. If the
// system vanishes first, the owner's node is still destroyed.
Routine DestroyWhenFinished(Component& owner, System ps) {
  co_await Until([ps] { return !ps || ps->IsFinished(); });
  owner.GetNode().Destroy();
}

}  // namespace

void SetDuration(const System& ps, float duration) {
  if (ps) ps->settings.duration = duration;
}

void SetLifeTime(const System& ps, float lifetime) {
  if (ps) ps->settings.lifetime = lifetime;
}

void SetRateOverTime(const System& ps, float rate) {
  if (ps) ps->settings.rateOverTime = rate;
}

void SetRateOverDistance(const System& ps, float rate) {
  if (ps) ps->settings.rateOverDistance = rate;
}

void SetBurstCount(const System& ps, int count) {
  // Assigns a whole new list, so calling it again does not add up bursts.
  if (ps) ps->settings.bursts = {{.count = count}};
}

void SetShapePosition(const System& ps, float xPos, float yPos) {
  if (ps) ps->settings.shape.position = {xPos, yPos};
}

void SetShapeScale(const System& ps, float xScale, float yScale) {
  if (ps) ps->settings.shape.scale = {xScale, yScale};
}

void SetShapeRotation(const System& ps, float angle) {
  if (ps) ps->settings.shape.rotation = angle;
}

void SetShapeMesh(const System& ps, std::shared_ptr<const Mesh> mesh) {
  if (ps) ps->settings.shape.mesh = std::move(mesh);
}

void SetStartColor(const System& ps, Color color) {
  if (ps) ps->settings.startColor = color;
}

void SetStartColorMinMaxGradient(const System& ps, Color minColor, Color maxColor) {
  // Gives the start colour a pair of limits in place of the single colour that SetStartColor
  // writes.
  if (ps) ps->settings.startColor = {minColor, maxColor};
}

void AutoDestroyWhenDone(const System& ps, const Handle<Component>& toDestroy) {
  // Both handles are checked before the routine starts, as it takes the component by reference.
  if (ps && toDestroy) DestroyWhenFinished(*toDestroy, ps);
}

}  // namespace Palefern::VfxExtensions

namespace Palefern {

Task<> ParticlesUtils::WaitForUiParticleAsync(Handle<Node> node) {
  const Handle<UiParticle> effect = node ? node->Get<UiParticle>() : nullptr;
  if (!effect) co_return;
  // Puts off the first look at IsFinished until a frame has passed, so an effect that reports
  // itself finished at the moment of the call does not end the wait at once.
  co_await NextFrame();
  co_await Until([effect] { return !effect || effect->IsFinished(); });
}

}  // namespace Palefern
