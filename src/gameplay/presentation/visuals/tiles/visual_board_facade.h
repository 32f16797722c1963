// The layered engine's board as its view sees it: where each cell lies on the canvas, the containers that draw the
// tiles layer by layer (a grounded and a flying set), the per-cell previews of a dragged figure, and the registry of
// the visual tiles by the logic's id. Positions depend only on the board and tile size given at initialisation.
// Cells are numbered row by row from the top-left; canvas y points up, with the origin at the board's centre.
#pragma once

#include "gameplay/presentation/visuals/tiles/tile_debugger.h"
#include "gameplay/presentation/visuals/tiles/tile_pool.h"
#include "prelude.h"
#include "shared/data/enums.h"

namespace Kestrel {
class FeedbackManager;
class GridTileUiPreviewCtrl;
class IndicatorSpawnableItem;
class IndicatorSpawner;
}  // namespace Kestrel

namespace Kestrel::Visuals {

using Layered::ClearPreviewData, Layered::ClearType, Layered::FigureId;

// What the visual layer's assets and the mechanics give the board.
struct VisualBoardConfig {
  float TileSize = 128;
  std::vector<MechanicBlockTypes> Layers;  // The kind of each tile layer, in layer order.
  MechanicBlockTypes MergePreviewLayer = MechanicBlockTypes::Normal;
  Template PreviewCellTemplate;                        // Its node carries a GridTileUiPreviewCtrl.
  std::vector<Layered::TileArchetype> TileArchetypes;  // The first is Normal's.
  // A new tile's picture (empty for one whose handlers draw it), and what flies from it to its goal (null for none).
  std::function<Sprite(MechanicBlockTypes, Layered::TileVariant)> tileSprite;
  std::function<std::shared_ptr<IndicatorSpawnableItem>(MechanicBlockTypes, Layered::TileVariant)> indicatorItem;
};

struct FigureHoverInfo {
  int Width = 0, Height = 0;
  std::uint64_t BlockMap = 0;  // Bit row × Width + column for a block of the figure's box.
  ShapeColor Color{};
};

// The scene's nodes that the board draws in.
struct VisualBoardNodes {
  Node &grid, &grounded, &flying, &tilesInactive, &landingIndicators;
};

class VisualBoardFacade {
 public:
  struct LayerParentSet {
    Handle<Node> Parent;
    std::vector<Handle<Node>> LayerParents;  // By layer.
  };

  VisualBoardFacade(std::shared_ptr<const VisualBoardConfig> config, TilePool& tilePool, VisualBoardNodes nodes,
                    Handle<IndicatorSpawner> indicatorSpawner, Handle<FeedbackManager> feedbackManager,
                    std::shared_ptr<VisualTileDebugger> tileDebugger,
                    std::function<void(Tile&, std::optional<TrackId>)> readyToAdvance,
                    std::function<void(Tile&)> onEnter, std::function<void(Tile&)> onExit);

  int Width = 0, Height = 0, TotalCells = 0;

  // A second initialisation returns the tiles still on the board and replaces the containers and previews.
  void Initialize(int width, int height, float tileSizeInPixels, std::span<const MechanicBlockTypes> possibleMechanics);

  Vec2 GetCellCanvasPosition(Layered::CellPosition cell, Layered::TileSize size = {}) const;
  Vec2 GetCellScreenPosition(Layered::CellPosition cell, Layered::TileSize size = {}) const;
  Layered::CellPosition GetCellPosition(Vec2i coordinates) const { return {coordinates.y * Width + coordinates.x}; }
  Vec2i GetCoordinates(Layered::CellPosition cell) const { return {cell.value % Width, cell.value / Width}; }
  // Top-left and bottom-right corners on the canvas.
  std::pair<Vec2, Vec2> GetHorizontalSequenceBounds(int row) const;
  std::pair<Vec2, Vec2> GetVerticalSequenceBounds(int column) const;
  std::pair<Vec2, Vec2> GetSequenceMinMax(Layered::CellPosition first, Layered::CellPosition last) const;
  // Fractions of the board from its bottom-left corner.
  std::optional<Layered::CellPosition> GetCellAtNormalizedPosition(float x, float y) const;
  std::optional<Layered::CellPosition> GetCellClick(Vec2 screenPosition) const;
  // Just left or right of the screen, in world units.
  Vec2 GetRandomPositionOutsideScreen(float spawnOffset, Random& random) const;

  // Throws for an id that is not on the board.
  Tile& GetTile(TileId id) const;
  Tile* FindTile(TileId id) const;
  const TileConfig& GetTileConfig(MechanicBlockTypes type) const { return tilePool_.GetConfig(type); }
  Node& GetLayerParent(MechanicBlockTypes type, bool flying) const;
  Tile& CreateAndInitializeTile(const Layered::TileInitData& data, Layered::CellPosition cell);
  // Nothing for an id that is not on the board. Transitions still running on the tile go on.
  void KillTile(TileId id);
  std::size_t TileCount() const { return tileLookup_.size(); }
  // In no particular order.
  void ForEachTile(const std::function<void(Tile&)>& each) const;

  void SetFigureHoverInfo(Layered::FigureId figure, FigureHoverInfo info) { figureHoverInfoLookup_[figure] = info; }
  void RemoveFigureHoverInfo(Layered::FigureId figure) { figureHoverInfoLookup_.erase(figure); }
  const FigureHoverInfo& GetFigureHoverInfo(Layered::FigureId figure) const {
    return figureHoverInfoLookup_.at(figure);
  }
  void ClearHoverPreviews();
  void SetHoverPreview(Layered::CellPosition cell, int cellValue, float hoverAlpha);
  void ShowClearPreviews(std::span<const Layered::ClearPreviewData> clearPreviews, ShapeColor clearColor);

  void Tick() {
    if (tileDebugger_) tileDebugger_->Tick();
  }
  void Dispose() {
    if (tileDebugger_) tileDebugger_->Dispose();
  }

 private:
  void BuildLayers();
  void OnTileSetRenderingOrder(Tile& tile, bool flying);
  SpawnIndicator OnTileCollectionStarted(Tile& tile);
  void OnTilePlayFeedback(Tile& tile, const Template& feedback);
  int LayerOf(MechanicBlockTypes type) const;

  std::shared_ptr<const VisualBoardConfig> config_;
  std::shared_ptr<TileActions> tileActions_;
  TilePool& tilePool_;
  VisualBoardNodes nodes_;
  Handle<IndicatorSpawner> indicatorSpawner_;
  Handle<FeedbackManager> feedbackManager_;
  std::shared_ptr<VisualTileDebugger> tileDebugger_;
  std::unordered_map<Layered::TileId, Handle<Tile>> tileLookup_;
  float tileSizeInPixels_ = 0;
  std::vector<Vec2> cellCanvasPositions_;
  std::array<LayerParentSet, 2> layerParents_;
  Handle<Node> previewLayerT_;
  std::vector<Handle<GridTileUiPreviewCtrl>> previewCells_;
  std::map<Layered::FigureId, FigureHoverInfo> figureHoverInfoLookup_;
};

}  // namespace Kestrel::Visuals
