// One-job components around particle effects.
#pragma once

#include "engine/ui/particles.h"
#include "prelude.h"

namespace Kestrel {

using ParticleSystems = std::vector<Handle<ParticleSystem>>;

void SetStartColors(const ParticleSystems& systems, Between<Color> color);

struct SetParticleSystemColorsCtrl : Component {
  // The single colour converts implicitly to the range that SetStartColors takes, and empty
  // entries in the list are passed over.
  void SetColors(Color color) { SetStartColors(particles, color); }

  ParticleSystems particles;
};

}  // namespace Kestrel
