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

inline Kestrel::Visuals::VisualLayer& AddVisualLayer(Node& parent, std::string name,
                                                     Kestrel::Visuals::VisualBoardConfig board) {
  auto& layer = AddBareVisualLayer(parent, std::move(name));
  auto config = std::make_shared<Kestrel::Visuals::VisualLayerConfig>();
  config->Assets = std::make_shared<Kestrel::Visuals::VisualLayerAssets>(Kestrel::Visuals::LoadVisualLayerAssets());
  board.tileSprite = Kestrel::Visuals::TileSprite;
  layer.Configure(config, Kestrel::Visuals::BuildTileConfigs(), std::move(board));
  return layer;
}

// A layer over every layer of the archetypes, as the runtime configures it.
inline Kestrel::Visuals::VisualLayer& AddVisualLayer(Node& parent, std::string name,
                                                     const Kestrel::Layered::TileArchetypes& archetypes) {
  Kestrel::Visuals::VisualBoardConfig board{.TileArchetypes = {archetypes.GetAll().begin(), archetypes.GetAll().end()}};
  for (int layer = 0; layer < archetypes.Count(); ++layer)
    board.Layers.push_back(archetypes.GetType(Kestrel::Layered::TileLayer{std::uint16_t(layer)}));
  return AddVisualLayer(parent, std::move(name), std::move(board));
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
      std::make_shared<Kestrel::Visuals::VisualBoardConfig>(
          Kestrel::Visuals::VisualBoardConfig{.TileSize = 100,
                                              .Layers = {Kestrel::MechanicBlockTypes::Normal},
                                              .tileSprite = Kestrel::Visuals::TileSprite}),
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
