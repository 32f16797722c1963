// What the layered board's tests share: the standard archetypes under the default mechanic settings.
#pragma once

#include "gameplay/logic/layered/tile_archetypes.h"
#include "shared/data/mechanic_configs.h"

namespace Testing {

inline std::shared_ptr<const Kestrel::Layered::TileArchetypes> StandardArchetypes() {
  Kestrel::MechanicConfigs configs;
  configs.butterflyConfig = std::make_shared<Kestrel::ButterflyMechanicDataModel>();
  configs.flowerConfig = std::make_shared<Kestrel::FlowerConfigDataModel>();
  return std::make_shared<const Kestrel::Layered::TileArchetypes>(Kestrel::Layered::TileArchetypes::Standard(configs));
}

}  // namespace Testing
