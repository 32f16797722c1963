// The board of the open puzzle: a cell per cell of its picture, laid out like the picture, and a piece over its own
// cells for every piece of the puzzle. It waits for the pieces' images (drawing them when stored ones are missing or
// stale), sends the pieces into the bank, puts back those the player had placed, and announces that it is ready. On a
// drop it asks PuzzlePlacement where the piece ends and moves the views to match; every outcome is saved a frame later
// with a redrawn progress image.
#pragma once

#include "engine/ui/layout.h"
#include "meta/puzzles/screen/puzzle_placement.h"
#include "meta/puzzles/screen/puzzle_screen_flow.h"
#include "prelude.h"

namespace Kestrel {

class ImageWithAspectRatioFilterCtrl;
class PuzzlePieceBankDropZoneCtrl;
class PuzzlePieceBankGridCtrl;
class PuzzlePieceDraggableCtrl;
class PuzzleVisualDataRuntimeAssets;
struct PuzzlePieceOnBoard;
struct ShapeImageLutDataModel;

// One cell of the picture. Its state lives in PuzzleGameState's GridSaveData.
class PuzzleGridCellCtrl : public Component {
 public:
  int _gridCellIdx = 0;
  Handle<Image> _img;
  bool IsOverlappingPuzzlePiece = false;

  void SetCellState(PuzzleGridCellStates state);
  PuzzleGridCellStates GetCellState() const;
};

class PuzzleGameGridCtrl : public PuzzleConfigChangedBaseCtrl {
 public:
  Handle<Node> _canvasContainer, _gridContainer;
  Handle<GridLayout> _gridLayoutGroup;
  Template _gridCellTemplate, _draggablePuzzlePieceTemplate;
  Sprite _gridCellSprite;
  std::shared_ptr<const ShapeImageLutDataModel> _shapeImageLutDataModel;
  Handle<Node> _debugObj;
  Handle<PuzzlePieceBankGridCtrl> _puzzlePieceBankGridCtrl;
  Handle<Node> _puzzleGridContainer;
  Handle<ImageWithAspectRatioFilterCtrl> _puzzleImgMaskCtrl;
  Handle<Node> _puzzlePiecesContainer;
  Handle<PuzzlePieceBankDropZoneCtrl> _dropZoneCtrl;
  Handle<Node> _puzzleMaskRectTransform;

  float _minOverlapNormalizedPercentage = 0.9f;
  float gridContainerWidthPadding = 16;
  bool _useGridDataForGridCellColors = false;

  std::vector<Handle<PuzzleGridCellCtrl>> _puzzleGridCellCtrls, _puzzleGridCellCtrlsVisible;
  std::vector<Handle<PuzzlePieceDraggableCtrl>> _puzzlePieceDraggableCtrls;  // By index in the puzzle's pieces.
  bool puzzleManifestChanged = false;
  PuzzleManifestDifferences puzzleManifestDifferences = PuzzleManifestDifferences::None;

  // Null for none; ids compared as they stand.
  PuzzlePieceDraggableCtrl* GetPuzzlePieceDraggableCtrl(std::string_view pieceId) const;
  // Also for the first-time guidance, which drops a piece itself.
  void HandlePieceDropped(PuzzlePieceDraggableCtrl& piece);
  void MovePiecesBackToBank();
  void UnlockAllPieces();
  void ClearPuzzle();
  void SendDebugFeedback(const std::string& text);
  // The cells a piece lies on, by index; empty for none.
  std::vector<int> GetOverlappingGridCellsIndexes(const PuzzlePieceDraggableCtrl& piece) const;
  // Ready for input: built, and no drop is waiting to be saved.
  bool IsReady() const { return ready_ && !saving_.IsRunning(); }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void ProcessData(PuzzlePtr puzzle) override;

 private:
  void ClearPrevious();
  void OnRuntimeAssetsLoaded(std::shared_ptr<PuzzleVisualDataRuntimeAssets> assets);
  Routine Build();
  Routine BuildCells();
  Routine PlacePiecesInBank();
  void CreatePuzzlePieces();
  void PositionAndSizePuzzlePiece(PuzzlePieceDraggableCtrl& piece, const IQPuzzlePieceDataModel& data);
  void RefreshOverlappingCellsAfterLoad();
  PuzzleDropGeometry Geometry(const PuzzlePieceDraggableCtrl& piece) const;
  void SendToBankView(PuzzlePieceDraggableCtrl& piece);
  void MovePieceBackToBank(PuzzlePieceDraggableCtrl& piece);
  std::vector<PuzzlePieceOnBoard> DescribePieces() const;
  void SavePiecesAndGenerateProgressImage(bool forceEmptyImage);
  Routine SaveNextFrame();

  std::shared_ptr<PuzzleVisualDataRuntimeAssets> _puzzleRuntimeAssets;
  std::unique_ptr<PuzzlePlacement> placement_;
  Routine build_, bank_, saving_;
  bool forceEmptyImage_ = false;
  bool ready_ = false;
};

}  // namespace Kestrel
