#include "gameplay/presentation/particle_helpers.h"

namespace Kestrel {

void SetStartColors(const ParticleSystems& systems, Between<Color> color) {
  for (const auto& system : systems)
    if (system) system->settings.startColor = color;
}

Routine DisableOnParticleSystemComplete::Check() {
  if (!systemToCheck) {
    Log::Warning("{} needs a particle system to check", GetNode().name);
    co_return;
  }
  while (!systemToCheck->IsFinished(ParticleSystem::Scope::Alone)) co_await Seconds(checkUpdateTime);
  GetNode().SetActive(false);
}

void ScaleUiParticleToRect::OnStart() {
  After(*this, 0, [this] {
    if (referenceRect && uiParticle && referenceRectBaseDeltaY != 0)
      uiParticle->SetScale(std::abs(referenceRect->size.y / referenceRectBaseDeltaY));
  });
}

void PlayParticleFromEvent::Play() {
  if (particle) particle->Play();
}

void PlayUiParticleWithRandomStartColor::Play() {
  if (!colorsToPickFrom.empty()) SetStartColors(particlesToColorize, Random::Shared().Pick(colorsToPickFrom));
  if (uiParticle) uiParticle->Play();
}

}  // namespace Kestrel
