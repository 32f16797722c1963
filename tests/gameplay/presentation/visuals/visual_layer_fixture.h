// What the visual layer's tests share: a layer on a board node of its own, with the containers that the scene gives
// it, configured with the shipped settings and the game's tile templates.
#pragma once

#include "gameplay/presentation/visuals/tiles/tile_templates.h"
#include "gameplay/presentation/visuals/visual_layer.h"
#include "tests/support/app_test.h"

namespace Testing {

inline Kestrel::Visuals::VisualLayer& AddVisualLayer(Node& parent, std::string name,
                                                     Kestrel::Visuals::VisualBoardConfig board) {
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
  auto config = std::make_shared<Kestrel::Visuals::VisualLayerConfig>();
  config->Assets = std::make_shared<Kestrel::Visuals::VisualLayerAssets>(Kestrel::Visuals::LoadVisualLayerAssets());
  board.tileSprite = Kestrel::Visuals::TileSprite;
  layer.Configure(config, Kestrel::Visuals::BuildTileConfigs(), std::move(board));
  return layer;
}

}  // namespace Testing
