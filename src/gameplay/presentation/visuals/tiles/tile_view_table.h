// What a kind of tile of the layered engine looks like, described beside its mechanic's views as `MechanicViews`
// describes the classic board's: what its dressing adds to the plain block's tile, the pictures that show a new tile's
// sprite, how many tiles its pool keeps, its sprite and its flight to the goals. A kind's `TileKind` points at its
// views, which its mechanic's looks define; tile_templates.cpp builds every kind's tile from them.
#pragma once

#include "gameplay/logic/layered/board_types.h"
#include "gameplay/presentation/visuals/visual_layer_config.h"
#include "prelude.h"
#include "shared/data/block_looks.h"

namespace Kestrel {

class IndicatorSpawnableItem;

struct TileViews {
  // Its look and handlers on the plain block's tile; what it leaves out is a plain block's.
  void (*dress)(Node& tile, MechanicBlockTypes kind) = nullptr;
  // The images of its own that show a new tile's sprite in place of the plain block's image; null, or none found, to
  // keep the plain block's (or a picture themer's).
  std::vector<Handle<Image>> (*pictures)(const Node& tile) = nullptr;
  // It draws itself over the block beneath it, which a plain block's image with no sprite would hide under a white
  // square.
  bool drawsItself = false;
  int poolCapacity = 64;  // Enough for a board full of the kind, so that play never makes a tile.
  // A new tile's picture; empty where null.
  Sprite (*sprite)(const Visuals::VisualLayerConfig& config, Layered::TileVariant variant) = nullptr;
  // What flies from a collected tile to the level's target of its kind and variant; none where null or where no target
  // matches. It starts from no classic cell: its origin is for the one who spawns it to set.
  std::shared_ptr<IndicatorSpawnableItem> (*flight)(const Visuals::TargetDataModelCache& targets,
                                                    Layered::TileVariant variant) = nullptr;
  // What flies from a cell that a tile of its kind absorbs, a block of `blockValue` at `origin` in `board`'s space, to
  // `goal` on the tile; null where its tiles absorb nothing.
  std::shared_ptr<IndicatorSpawnableItem> (*absorbedFlight)(Vec2 origin, Handle<Node> board, int blockValue,
                                                            Handle<Node> goal) = nullptr;
  // The marker of where a tile of its kind will land, shown while the tile flies there.
  Node& (*landingMarker)(Node& parent) = nullptr;
  bool debugLabel = false;  // The developers' tile debugger labels its tiles with their state.
};

// The picture of a block's value in the view's picture table; empty beyond the table.
inline Sprite BlockTileSprite(const Visuals::VisualLayerConfig& config, Layered::TileVariant variant) {
  return config.Assets->TileImageLut ? config.Assets->TileImageLut->GetSpriteByIndex(variant.value) : Sprite();
}

}  // namespace Kestrel
