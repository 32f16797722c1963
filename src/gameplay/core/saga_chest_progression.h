// How far a journey game has come towards the saga's next chest, which the report of a won game carries. The game
// declares it; the journey implements it (SagaChestProgressionProvider) and its installer registers it.
#pragma once

#include "prelude.h"
#include "shared/data/enums.h"
#include "shared/shell/utilities.h"

namespace Kestrel {

struct ISagaChestProgressionProvider {
  virtual ~ISagaChestProgressionProvider() = default;
  // For a journey game: how far the level being played is from the previous chest, of the way to the next.
  virtual std::optional<Progression<int>> GetSagaChestProgression(GameModes mode) = 0;
};

}  // namespace Kestrel
