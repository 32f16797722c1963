// The shipped settings of the layered engine's view: tile size, delays, the preview layer and its cell, the flights
// of tiles and the power-ups' moves, and the shake of a clear. They are data ("Data/VisualLayerAssets"), but for the
// preview cell, which is the classic board's, drawn from the settings' sprite table at the tile size; the tile
// templates are the scene's. The tile size is the classic board's cell, so the board keeps its size.
#pragma once

#include "gameplay/classic/cell_movement.h"
#include "gameplay/presentation/impact_effects.h"
#include "prelude.h"
#include "shared/data/block_looks.h"
#include "shared/data/enums.h"

namespace Kestrel::Visuals {

struct VisualLayerAssets {
  float TileSize = 96;                   // canvas pixels
  float CollectionDelay = 0.05f;         // seconds, between the collections and absorptions of one step
  float EntranceDelay = 0.05f;           // per entrance step of a created tile
  float SpawnFromOtherTileDelay = 0.1f;  // per entrance step of a tile spawned from another
  float DropDelayPerCell = 0.1f;         // between dropping tiles, when no clear comes
  float LineClearEffectSequenceDuration = 0.25f;
  std::shared_ptr<const ShapeImageLutDataModel> TileImageLut;  // pictures by cell value; the classic board's by default
  Template PreviewCellTemplate;                                // its node carries a GridTileUiPreviewCtrl
  MechanicBlockTypes MergePreviewLayer = MechanicBlockTypes::None;
  std::shared_ptr<const CellMovementConfig> DefaultCellMovementConfig, MovementConfigForShuffle,
      MovementConfigForMagnet;
  ScreenShakeData SequenceClearShakeConfig;
};

// The shipped settings; a default asset, logged, when the file is missing or malformed.
VisualLayerAssets LoadVisualLayerAssets();
// From the text of such a file; throws a JsonError for malformed text.
VisualLayerAssets ParseVisualLayerAssets(std::string_view text);

}  // namespace Kestrel::Visuals
