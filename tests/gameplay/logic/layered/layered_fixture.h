// What the layered board's tests share: the standard archetypes under the default mechanic settings, boards given as
// cell values, and a saved board with a tile of every kind.
#pragma once

#include "gameplay/logic/layered/game_state_factory.h"
#include "gameplay/logic/layered/tile_archetypes.h"
#include "gameplay/mechanics/apples/apple_crates.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "shared/data/mechanic_configs.h"

namespace Testing {

inline std::shared_ptr<const Kestrel::Layered::TileArchetypes> StandardArchetypes() {
  Kestrel::MechanicConfigs configs;
  configs.butterflyConfig = std::make_shared<Kestrel::ButterflyMechanicDataModel>();
  configs.flowerConfig = std::make_shared<Kestrel::FlowerConfigDataModel>();
  return std::make_shared<const Kestrel::Layered::TileArchetypes>(Kestrel::Layered::TileArchetypes::Standard(configs));
}

using Layers = std::vector<std::pair<Kestrel::MechanicBlockTypes, std::vector<int>>>;

// The 64 values of a board, zero but for these (cell, value) pairs.
inline std::vector<int> Cells(std::initializer_list<std::pair<int, int>> cells) {
  std::vector<int> values(64);
  for (const auto& [cell, value] : cells) values[cell] = value;
  return values;
}

// The game state that the builder makes of a saved 8 × 8 board.
inline Kestrel::Layered::GameState BuildGameState(std::shared_ptr<const Kestrel::Layered::TileArchetypes> archetypes,
                                                  std::span<const int> base, const Layers& layers,
                                                  bool isNewGame = true) {
  namespace Factory = Kestrel::Layered::GameStateFactory;
  Kestrel::Layered::TileValues values = Factory::GatherTileValues(*archetypes, 64, base, layers);
  return Factory::Create({}, isNewGame, 8, 8, std::move(archetypes), values.Values, values.PresentMechanics, {});
}

// A saved board with a tile of every kind, Normal to AppleCrate: 19 footprints, the curtain and the crate 2 × 2 each.
struct EveryKindBoard {
  static constexpr std::uint32_t kTiles = 19;
  const int curtain = Kestrel::EncodeCurtainCellValue::Execute('a', 5, 1);
  const int crate = Kestrel::EncodeAppleCrateCellValue::Execute(2, 3, true);
  const std::vector<int> base =
      Cells({{0, 1}, {1, 8}, {8, 10}, {9, 10}, {10, 3}, {12, 5}, {16, 21}, {20, 220}, {30, 4}});
  const Layers layers{
      {Kestrel::MechanicBlockTypes::Normal, {}},
      {Kestrel::MechanicBlockTypes::Gem, Cells({{16, 21}})},
      {Kestrel::MechanicBlockTypes::Balloon, Cells({{8, 124}})},
      {Kestrel::MechanicBlockTypes::Firework, Cells({{9, 50}})},
      {Kestrel::MechanicBlockTypes::Multiplier, Cells({{10, 63}})},
      {Kestrel::MechanicBlockTypes::Box, Cells({{12, 2000}, {30, 3000}})},
      {Kestrel::MechanicBlockTypes::Butterfly, Cells({{17, 150}})},
      {Kestrel::MechanicBlockTypes::Vine, Cells({{18, 200}})},
      {Kestrel::MechanicBlockTypes::Flower, Cells({{19, 210}})},
      {Kestrel::MechanicBlockTypes::Apple, Cells({{20, 220}})},
      {Kestrel::MechanicBlockTypes::Curtain, Cells({{40, curtain}, {41, curtain}, {48, curtain}, {49, curtain}})},
      {Kestrel::MechanicBlockTypes::AppleCrate, Cells({{44, crate}, {45, crate}, {52, crate}, {53, crate}})},
  };
};

}  // namespace Testing
