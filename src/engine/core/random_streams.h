// Streams of their own for features whose draws must not shift what the rest of a run draws. Each name has one
// stream; `Random::Seed` seeds them too, each from the run's seed and its name, so a seeded run still repeats.
#pragma once

#include "engine/core/random.h"

namespace Engine {

Random& RandomStream(std::string_view name);

}  // namespace Engine
