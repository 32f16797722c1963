/*
 * Gives a group of particle systems one start colour, skipping empty handles.
 */
#include "gameplay/presentation/particle_helpers.h"

namespace Kestrel {

void SetStartColors(const ParticleSystems& systems, Between<Color> color) {
  for (const auto& system : systems)
    if (system) system->settings.startColor = color;
}

}  // namespace Kestrel
