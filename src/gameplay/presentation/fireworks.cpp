/*
 * Launches rockets one after another and replaces each with an explosion where its flight ends.
 * The sequence places a rocket in the container and starts it towards a point in that same space;
 * the end of its path tween triggers the burst. One effect data value travels along the chain and
 * supplies speed, curve and colours.
 */
#include "gameplay/presentation/fireworks.h"

#include "gameplay/core/sound_cues.h"
#include "shared/palefern/math_utils.h"
#include "shared/palefern/vfx_extensions.h"

namespace Kestrel {

void FireworksExplosionCtrl::Play(const FireworksEffectData& effectData) {
  if (!uiParticle) return;
  SetStartColors(singleColorSystems, effectData.glowColor);
  SetStartColors(minMaxColorSystems, {effectData.motesMinColor, effectData.motesMaxColor});
  uiParticle->Play();
  Palefern::VfxExtensions::AutoDestroyWhenDone(lifetimeCheck, this);
  WithAudio(&AudioManager::PlayFireworksExplodeArray);
}

void FireworksEffectCtrl::Play(Vec2 to, const FireworksEffectData& fireworkData) {
  if (!uiParticle) return;
  // The time comes from the two straight legs through the bend: 1000 pixels at 1500 per second
  // take about 0.67 s. The floor of 1 prevents division by zero.
  const Vec2 from = GetNode().LocalPosition(), mid = (from + to) / 2.f + fireworkData.curveMidOffset;
  const float duration =
      (glm::distance(from, mid) + glm::distance(mid, to)) / std::max(fireworkData.speedInPixelsPerSecond, 1.f);
  Palefern::VfxExtensions::SetLifeTime(trailSystem, duration);
  pathTween_.Kill();
  pathTween_ = Tweens::Path(GetNode(), {mid, to}, duration, PathType::CatmullRom, Space::Local)
                   .SetEase(fireworkData.ease)
                   .OnComplete(*this, [this, fireworkData] { Burst(fireworkData); });
  uiParticle->Play();
  WithAudio(&AudioManager::PlayFireworksFlyArray);
}

void FireworksEffectCtrl::Burst(const FireworksEffectData& fireworkData) {
  if (fireworksExplosionTemplate) {
    // The burst is a sibling, not a child, so it outlives the rocket destroyed below.
    auto& burst = Instantiate<FireworksExplosionCtrl>(*GetNode().Parent(), fireworksExplosionTemplate);
    burst.GetNode().SetWorldPosition(GetNode().WorldPosition());
    burst.Play(fireworkData);
  }
  GetNode().Destroy();
}

Routine FireworksSequenceCtrl::Play() {
  if (!fireworksTemplate || !container) co_return;
  // Iterates over a copy, so edits to the list during a pause don't disturb this run.
  for (const FireworksSequenceData& launch : std::vector(fireworksSequence)) {
    co_await Seconds(launch.delayTime);
    auto& rocket = Instantiate<FireworksEffectCtrl>(*container, fireworksTemplate);
    // The position must be set before Play, which reads it as the start of the path.
    rocket.GetNode().SetWorldPosition(launch.startRect->WorldPosition());
    rocket.Play(Palefern::VectorUtils::GetRelativePosition(launch.endRect.Get(), container.Get()),
                launch.fireworksEffectData);
  }
}

}  // namespace Kestrel
