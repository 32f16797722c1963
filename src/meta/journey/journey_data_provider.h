// The player's progress in the journey, for injected services.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct IJourneyDataProvider {
  virtual ~IJourneyDataProvider() = default;
  // The index of the current level, counted over all journeys.
  virtual int GetGeneralSagaLevel() const = 0;
};

// TODO(journey): there is no journey yet, and so no progress.
struct JourneyDataProvider : IJourneyDataProvider {
  int GetGeneralSagaLevel() const override { return 0; }
};

}  // namespace Kestrel
