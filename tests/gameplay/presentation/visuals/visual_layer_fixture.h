// What the visual layer's tests share: a layer on a board node of its own, with the containers that the scene gives
// it, configured with the shipped settings and the game's tile templates; and, for the tests of the parts inside it, a
// bare board facade with a pool of its own.
#pragma once

#include "gameplay/logic/layered/tile_archetypes.h"
#include "gameplay/presentation/visuals/tiles/tile_templates.h"
#include "gameplay/presentation/visuals/tiles/visual_board_facade.h"
#include "gameplay/presentation/visuals/visual_layer.h"
#include "tests/support/app_test.h"

namespace Testing {

// Unconfigured, as the scene gives it to the runtime.
inline Kestrel::Visuals::VisualLayer& AddBareVisualLayer(Node& parent, std::string name) {
  Node& node = parent.AddChild(std::move(name));
  auto& layer = node.Add<Kestrel::Visuals::VisualLayer>();
  layer.gridT = node;
  for (auto [field, child] : {std::pair{&layer.tilesGroundedT, "Grounded"},
                              {&layer.tilesFlyingT, "Flying"},
                              {&layer.tilesInactiveT, "Waiting"},
                              {&layer.landingIndicatorsT, "Markers"},
                              {&layer.underTilesT, "Under"}})
    *field = node.AddChild(child);
  Node& pool = node.AddChild("Pool");
  pool.SetActive(false);
  layer.tilePoolInactiveT = pool;
  return layer;
}

// The shipped settings, and the level's goal targets as they stand.
inline std::shared_ptr<const Kestrel::Visuals::VisualLayerConfig> ShippedVisualLayerConfig() {
  auto config = std::make_shared<Kestrel::Visuals::VisualLayerConfig>();
  config->Assets = std::make_shared<Kestrel::Visuals::VisualLayerAssets>(Kestrel::Visuals::LoadVisualLayerAssets());
  *config->TargetDataModels = Kestrel::Visuals::TargetDataModelCache::FromGoalStates();
  return config;
}

// Configured as the runtime does, over these layers.
inline Kestrel::Visuals::VisualLayer& AddVisualLayer(Node& parent, std::string name,
                                                     std::vector<Kestrel::MechanicBlockTypes> layers,
                                                     std::vector<Kestrel::Layered::TileArchetype> archetypes = {}) {
  auto& layer = AddBareVisualLayer(parent, std::move(name));
  const auto config = ShippedVisualLayerConfig();
  layer.Configure(config, Kestrel::Visuals::BuildTileConfigs(),
                  Kestrel::Visuals::TileBoardConfig(config, std::move(layers), std::move(archetypes)));
  return layer;
}

// A layer over every layer of the archetypes, as the runtime configures it.
inline Kestrel::Visuals::VisualLayer& AddVisualLayer(Node& parent, std::string name,
                                                     const Kestrel::Layered::TileArchetypes& archetypes) {
  std::vector<Kestrel::MechanicBlockTypes> layers;
  for (int layer = 0; layer < archetypes.Count(); ++layer)
    layers.push_back(archetypes.GetType(Kestrel::Layered::TileLayer{std::uint16_t(layer)}));
  return AddVisualLayer(parent, std::move(name), std::move(layers),
                        {archetypes.GetAll().begin(), archetypes.GetAll().end()});
}

// An 8 × 8 board of plain blocks, 100 pixels a cell, on a facade that reports nothing.
struct PlainTileBoardTest : AppTest {
  Node& board = Root().AddChild("Board");
  Node& pooled = [this]() -> Node& {
    Node& node = Root().AddChild("Pool");
    node.SetActive(false);
    return node;
  }();
  Kestrel::Visuals::TilePool pool{Kestrel::Visuals::BuildTileConfigs(), pooled, 4};
  Kestrel::Visuals::VisualBoardFacade facade{
      [] {
        auto board = std::make_shared<Kestrel::Visuals::VisualBoardConfig>(
            Kestrel::Visuals::TileBoardConfig(ShippedVisualLayerConfig(), {Kestrel::MechanicBlockTypes::Normal}, {}));
        board->TileSize = 100;
        board->indicatorItem = nullptr;
        return board;
      }(),
      pool,
      {board, board.AddChild("Grounded"), board.AddChild("Flying"), board.AddChild("Waiting"),
       board.AddChild("Markers")},
      nullptr,
      nullptr,
      nullptr,
      [](Kestrel::Visuals::Tile&, std::optional<Kestrel::Visuals::TrackId>) {},
      [](Kestrel::Visuals::Tile&) {},
      [](Kestrel::Visuals::Tile&) {}};

  PlainTileBoardTest() {
    static constexpr std::array kinds{Kestrel::MechanicBlockTypes::Normal};
    facade.Initialize(8, 8, 100, kinds);
  }
};

}  // namespace Testing
