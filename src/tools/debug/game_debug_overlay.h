// The developer's grid of small text cells over the board and over each bank shape. A cell shows its coordinates and
// the values of its layers, or on the layered engine each tile's layer, variant and hit points, and flashes when it is
// written. Events only mark the board cells they touch; one redraw at the end of the frame rewrites the marked cells
// and clears the marks, so a frame costs only what changed in it.
#pragma once

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shared/data/board_mask.h"
#include "shared/shell/debug_config.h"

namespace Kestrel {

class CellValueIterator;
class DraggableShapeCtrl;
struct CellPositionChangedDataModel;
namespace Layered {
class BoardFacade;
}

class GameDebugOverlayCell : public Component {
 public:
  Handle<Image> BackgroundImage;
  Handle<Text> CoordsText, ValuesText;
};

// One grid of cells, row-major: index = row * columns + column.
class GameDebugCellOverlaySection : public Component {
 public:
  Color flashColor = Color::Hex(0xFFD23F, 0.8f);
  float flashFadeOutDuration = 0.6f;
  std::vector<Handle<GameDebugOverlayCell>> cells;

  // Cells are placed one spacing short of their index: the first gap is left out.
  void Initialize(int cols, int rows, float cellSize, float cellSpacing, const Template& cellTemplate);
  void Clear();
  void UpdatePositionAndScale(Vec2 position, Vec2 scale);
  // One line a layer, the last layer first; a 0 leaves its line empty.
  void SetValue(int cellIndex, std::span<const int> values);
  void SetDirectly(int cellIndex, std::string text);

 private:
  void Flash(GameDebugOverlayCell& cell) const;

  std::string sb;
};

enum class RefreshType { None = 0, OnlyChanged = 1, Full = 2 };

class GameDebugOverlayCtrl : public Component {
 public:
  // The rich-text colours of the layered engine's variant, hit points and obscured tiles.
  static const std::string VariantColorString, HpColorString, ObscuredColorString;

  Template boardCellTemplate, shapeCellTemplate;
  Template sectionTemplate;  // Carries a GameDebugCellOverlaySection.
  Handle<Node> boardCanvasActivation, shapeCanvasActivation;
  Handle<Text> legendText;
  Handle<GameDebugCellOverlaySection> boardOverlay;
  Handle<Node> shapeSectionsParent;
  float cellSize = 128, cellSpacing = 0;

  void Construct(std::shared_ptr<IDebugConfig> config) { debugConfig = std::move(config); }
  void SetBoardOverlay(bool value) { SetBoardActive(value); }
  void SetShapeOverlay(bool value) { SetShapesActive(value); }
  void EnqueueRefreshType(RefreshType type);

  // The game's events, as the overlay hears them while it is on.
  void OnCellValueUpdated(int cellIndex);
  void OnCellChange(Vec2i rootPosition, Vec2i size);
  void OnRepositionMechanics(const std::vector<CellPositionChangedDataModel>& movements);
  void RefreshShapes();
  void OnShapePlaced(DraggableShapeCtrl& shape);

  // One section a bank slot, made by the first refresh of the shapes.
  std::vector<Handle<GameDebugCellOverlaySection>> shapeSections;
  BoardMask cellChangeMask = 0;  // The board cells that the next redraw rewrites.
  RefreshType pendingRefresh = RefreshType::None;

 protected:
  void Inject(Container& container) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void ApplyOptions();
  void SetBoardActive(bool value);
  void SetShapesActive(bool value);
  void MarkCell(int row, int col);
  void RefreshGrid(RefreshType type);
  void RefreshFrom(const CellValueIterator& iterator);
  void RefreshFrom(const Layered::BoardFacade& board);
  void ClearShapeSections();

  std::string sb;
  std::optional<bool> boardActive, shapesActive;
  std::shared_ptr<IDebugConfig> debugConfig;
  // Each overlay's subscriptions last while it is on.
  std::unique_ptr<Object> boardListening_, shapesListening_;
};

}  // namespace Kestrel
