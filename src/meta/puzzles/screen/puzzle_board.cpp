/*
 * Runs the board of the open puzzle. ProcessData clears the last board and asks for the puzzle's
 * art; once that arrives, Build makes the cells, has the piece pictures generated if needed,
 * creates the pieces, and starts the routine that lays them in the bank and restores saved
 * positions. After that, each drop is judged by placement_ from a snapshot of rectangles, while
 * this class moves the nodes, raises events and queues the save. Cell states live in
 * PuzzleGameState, and a piece shares its progress record with placement_.
 */
#include "meta/puzzles/screen/puzzle_board.h"

#include "engine/ui/layout.h"
#include "gameplay/classic/grid_codes.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_image_files.h"
#include "meta/puzzles/images/puzzle_piece_generation.h"
#include "meta/puzzles/images/puzzle_piece_generator_queue.h"
#include "meta/puzzles/images/puzzle_placements.h"
#include "meta/puzzles/images/puzzle_progress_image.h"
#include "meta/puzzles/images/puzzle_visual_data_assets.h"
#include "meta/puzzles/progression/puzzle_commands.h"
#include "meta/puzzles/screen/puzzle_bank.h"
#include "meta/puzzles/screen/puzzle_piece.h"
#include "meta/puzzles/screen/puzzle_window.h"
#include "shared/content/game_server_state.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/data/block_looks.h"
#include "shared/palefern/ui_rect_extensions.h"

namespace Kestrel {
namespace {

namespace Rects = Palefern::UiRectExtensions;

// The window that a piece may be dropped in: the pieces' area, grown by this much about its pivot.
constexpr float kWindowReach = 1.075f;

// The cells keep no state of their own: they read and write this shared list by index, and
// placement_ is constructed from it.
std::vector<int>& CellStates() { return PuzzleGameState::Get().GridSaveData; }

bool IsDebugMode() { return GameServerState::Get().GameServerConfig.IsDebugModeEnabled(); }

}  // namespace

// An index outside the list is ignored, and GetCellState answers None for it, so the list must be
// sized before a cell's state can be set.
void PuzzleGridCellCtrl::SetCellState(PuzzleGridCellStates state) {
  auto& cells = CellStates();
  if (_gridCellIdx >= 0 && _gridCellIdx < std::ssize(cells)) cells[_gridCellIdx] = static_cast<int>(state);
}

PuzzleGridCellStates PuzzleGridCellCtrl::GetCellState() const {
  const auto& cells = CellStates();
  return _gridCellIdx >= 0 && _gridCellIdx < std::ssize(cells) ? static_cast<PuzzleGridCellStates>(cells[_gridCellIdx])
                                                               : PuzzleGridCellStates::None;
}

void PuzzleGameGridCtrl::OnCreate() {
  if (_debugObj) _debugObj->SetActive(false);
  const auto config = IQPuzzleConfigState::GetIQPuzzleData();
  if (config && config->puzzleGameConfig) {
    const float configured = config->puzzleGameConfig->minOverlapNormalizedPercentage;
    // A configured share of zero or less counts as not set and becomes 0.9. Without any
    // configuration the member keeps its initial value.
    _minOverlapNormalizedPercentage = configured > 0 ? configured : 0.9f;
  }
}

void PuzzleGameGridCtrl::OnEnable() {
  PuzzleConfigChangedBaseCtrl::OnEnable();
  PuzzleEvents& events = PuzzleEvents::Get();
  Listen(this, events.ClearPuzzle, &PuzzleGameGridCtrl::ClearPuzzle);
  Listen(this, events.UnlockAllPieces, &PuzzleGameGridCtrl::UnlockAllPieces);
  Listen(this, events.MovePiecesBackToBank, &PuzzleGameGridCtrl::MovePiecesBackToBank);
}

// Empty handles are passed over. The id must match in case too, unlike the unlocked check in
// CreatePuzzlePieces.
PuzzlePieceDraggableCtrl* PuzzleGameGridCtrl::GetPuzzlePieceDraggableCtrl(std::string_view pieceId) const {
  for (const auto& piece : _puzzlePieceDraggableCtrls)
    if (piece && piece->PieceId() == pieceId) return piece.Get();
  return nullptr;
}

void PuzzleGameGridCtrl::ProcessData(PuzzlePtr puzzle) {
  // A completed puzzle keeps its board: while the state says completed, a changed configuration
  // neither clears nor rebuilds it.
  if (PuzzleGameState::IsPuzzleCompleted()) return;
  // The last puzzle's art is no longer needed here.
  if (_puzzleGridConfig && (!puzzle || puzzle->assetBundleId != _puzzleGridConfig->assetBundleId))
    VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(*this, _puzzleGridConfig->assetBundleId);
  // Forgets _puzzleGridConfig, so it has to follow the check above, which reads the old bundle's
  // id, and precede the base class, which is given the new puzzle.
  ClearPrevious();
  Layout::UpdateAll();
  PuzzleConfigChangedBaseCtrl::ProcessData(puzzle);
  if (!puzzle) return;
  VisualDataAssetBundleState::GetRuntimeAssets<PuzzleVisualDataRuntimeAssets>(
      *this, puzzle->assetBundleId, [this](auto assets) { OnRuntimeAssetsLoaded(std::move(assets)); });
}

// Stops the routines of the last board too, which would otherwise go on over its destroyed cells.
void PuzzleGameGridCtrl::ClearPrevious() {
  build_.Stop();
  bank_.Stop();
  // Stays false until PlacePiecesInBank has restored the saved positions.
  ready_ = false;
  puzzleManifestChanged = false;
  _puzzleGridConfig.reset();
  placement_.reset();
  for (const auto& cell : _puzzleGridCellCtrls)
    if (cell) cell->GetNode().Destroy();
  // Pieces are destroyed one by one because by now they may hang under bank sockets instead of the
  // board.
  for (const auto& piece : _puzzlePieceDraggableCtrls)
    if (piece) piece->GetRectTransform().Destroy();
  _puzzleGridCellCtrls.clear();
  _puzzleGridCellCtrlsVisible.clear();
  _puzzlePieceDraggableCtrls.clear();
}

void PuzzleGameGridCtrl::ClearPuzzle() {
  // Released first, because ClearPrevious drops the configuration that holds the bundle's id.
  if (_puzzleGridConfig)
    VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(*this, _puzzleGridConfig->assetBundleId);
  _puzzleRuntimeAssets.reset();
  ClearPrevious();
}

void PuzzleGameGridCtrl::OnRuntimeAssetsLoaded(std::shared_ptr<PuzzleVisualDataRuntimeAssets> assets) {
  // The puzzle may have been cleared while its art was loading; without a configuration there is
  // nothing to build.
  if (!assets || !_puzzleGridConfig) return;
  _puzzleRuntimeAssets = std::move(assets);
  if (_puzzleGridContainer)
    _puzzleGridContainer->SetActive(true);
  else
    Log::Error("[JQ][PuzzleGameGridCtrl][SetPuzzleGridContainerActive] -> _puzzleGridContainer is null");
  // A missing mask control or mask image is only logged, and the board is built all the same.
  if (!_puzzleImgMaskCtrl) {
    Log::Error("[UpdateMaskImage] -> _puzzleImgMaskCtrl");
  } else if (!_puzzleRuntimeAssets->MaskImage) {
    Log::Error("[JQ][PuzzleGameGridCtrl][UpdateMaskImage] -> _puzzleRuntimeAssets.MaskImage");
  } else {
    _puzzleImgMaskCtrl->SetImageSprite(_puzzleRuntimeAssets->MaskImage);
    _puzzleImgMaskCtrl->UpdateAspectRatioBasedOnCurrentImage();
  }
  build_.Stop();
  build_ = Build();
}

Routine PuzzleGameGridCtrl::Build() {
  const PuzzlePtr puzzle = _puzzleGridConfig;
  // Must finish before CreatePuzzlePieces, which sizes and places each piece by the rectangles of
  // its cells and fills the placement_ made here.
  co_await BuildCells();
  // Never while the queue draws this very puzzle.
  while (const PuzzlePieceImageGeneratorQueueCtrl* queue = PuzzlePieceImageGeneratorQueueCtrl::Instance()) {
    if (!queue->GeneratingPuzzlePieces() || queue->CurrentPiecesBeingGenerated() != puzzle->id) break;
    co_await NextFrame();
  }
  const Task<PuzzleManifestDifferences> difference = GetPuzzleManifestDifferenceQry::Execute(puzzle);
  while (!difference.IsDone()) co_await NextFrame();
  bool generate = !HasCreatedAllPiecesForPuzzleQry::Execute(puzzle.get());
  // A check that fails counts as no difference; pieces are then generated only if some have not
  // been created yet.
  if (difference.Status() == TaskStatus::Succeeded && difference.Result() != PuzzleManifestDifferences::None) {
    // Remembered for PlacePiecesInBank, which sends the pieces back to the bank after a change,
    // since the saved positions belong to the earlier manifest.
    puzzleManifestChanged = true;
    puzzleManifestDifferences = difference.Result();
    generate = true;
  }
  if (generate) {
    // Shared with the callback because this routine may be stopped, and its locals destroyed,
    // before the callback runs.
    auto done = std::make_shared<bool>(false);
    CreatePuzzlePiecesCmd::Execute(puzzle, _puzzleRuntimeAssets, false, [done] { *done = true; }, false);
    while (!*done) co_await NextFrame();
  }
  CreatePuzzlePieces();
  // Collected only now, because creating the pieces is what marks their cells Visible. A cell that
  // belongs to no piece stays NotVisible and is left out when a drop is measured.
  for (const auto& cell : _puzzleGridCellCtrls)
    if (cell && cell->GetCellState() == PuzzleGridCellStates::Visible) _puzzleGridCellCtrlsVisible.push_back(cell);
  bank_.Stop();
  // Runs on its own, as it may have to wait for the bank's sockets; PuzzleGenerated is raised
  // without waiting for it to end.
  bank_ = PlacePiecesInBank();
  Layout::UpdateAll();
  PuzzleEvents::Get().PuzzleGenerated.Raise(puzzle->id);
  co_await NextFrame();
  PuzzleEvents::Get().PuzzleFinishedDisplaying.Raise(puzzle->id);
}

Routine PuzzleGameGridCtrl::BuildCells() {
  const PuzzlePtr puzzle = _puzzleGridConfig;
  // The layout is settled twice: here so that the pieces' area has its width, and after the loop
  // so that the grid is measured with its cells in it.
  Layout::UpdateAll();
  co_await NextFrame();
  if (!_gridContainer || !_gridCellTemplate) co_return;
  const float piecesWidth = _puzzlePiecesContainer ? _puzzlePiecesContainer->RectSize().x : 0;
  if (_gridLayoutGroup) _gridLayoutGroup->columns = puzzle->gridSize.cols;
  // A puzzle without a grid of block codes takes its cell count from gridSize.
  const int count = puzzle->grid.empty() ? puzzle->gridSize.GetSize() : static_cast<int>(puzzle->grid.size());
  // Sized and reset before the first cell exists, since SetCellState drops an index that the list
  // does not hold.
  CellStates().assign(std::max(count, 0), static_cast<int>(PuzzleGridCellStates::NotVisible));
  placement_ = std::make_unique<PuzzlePlacement>(CellStates());
  const auto lut = _useGridDataForGridCellColors ? _shapeImageLutDataModel : nullptr;
  for (int i = 0; i < count; ++i) {
    auto& cell = Instantiate<PuzzleGridCellCtrl>(*_gridContainer, _gridCellTemplate);
    cell._gridCellIdx = i;
    cell.GetNode().name = fmt::format("Cell_{}", i);
    cell.SetCellState(PuzzleGridCellStates::NotVisible);
    Sprite sprite = _gridCellSprite;
    // A cell shows its own block only if the colours are switched on, the grid has a code for it
    // and the table has a sprite for that code; otherwise it keeps the common sprite.
    if (lut && i < std::ssize(puzzle->grid))
      if (Sprite block = lut->GetSpriteByIndex(GetCellIntValueFromStringCodeQry::Execute(puzzle->grid[i])))
        sprite = block;
    if (cell._img && sprite) cell._img->sprite = sprite;
    _puzzleGridCellCtrls.emplace_back(&cell);
  }
  Layout::UpdateAll();
  co_await NextFrame();
  const float gridWidth = _gridContainer->RectSize().x;
  // From full size each time: the screen, and this container, serve one puzzle after another.
  _gridContainer->scale = Vec2(1);
  // Only ever shrinks: 800 for the pieces, a grid of 1000 and padding 24 give 800 / 1024 = 0.78.
  // The pieces later take over the same scale.
  if (piecesWidth < gridWidth) _gridContainer->scale = Vec2(piecesWidth / (gridWidth + gridContainerWidthPadding));
}

// Three lists run in step here: the puzzle's pieces, the draggable pieces and placement_->pieces.
// Both of the latter get their full length at once, so a piece that fails leaves an empty handle
// and the indexes of the others still match.
void PuzzleGameGridCtrl::CreatePuzzlePieces() {
  const PuzzlePtr puzzle = _puzzleGridConfig;
  // Cleared before loading, so that a load that throws does not leave the last puzzle's progress
  // in use.
  PuzzlePiecesPersistentDataState::ClearCurrent();
  try {
    if (puzzle->id.empty())
      Log::Error("[JQ][PuzzleGameGridCtrl][CreatePuzzlePieces] -> the puzzle has no id");
    else
      PuzzlePiecesPersistentDataState::Load(puzzle->id);
  } catch (const std::exception& error) {
    Log::Error("[JQ][PuzzleGameGridCtrl][CreatePuzzlePieces] -> {}", error.what());
  }
  const PuzzlePlacementProgressDTO* saved = PuzzlePiecesPersistentDataState::GetCurrentPuzzlePlacementProgressDto();
  const auto unlocked = GetUnlockedPiecesForPuzzleQry::Execute(puzzle->id);
  _puzzleRuntimeAssets->PackPieceSprites(*puzzle);
  _puzzlePieceDraggableCtrls.assign(puzzle->pieces.size(), {});
  placement_->pieces.assign(puzzle->pieces.size(), {});
  for (std::size_t i = 0; i < puzzle->pieces.size(); ++i) {
    const IQPuzzlePieceDataModel& data = puzzle->pieces[i];
    PuzzlePlacement::Piece& model = placement_->pieces[i];
    // Made before anything that can throw, so that the model has a record even if its piece cannot
    // be created. A saved entry with the same id takes its place below.
    model.record = std::make_shared<PuzzlePieceProgressDTO>();
    model.shown = false;
    try {
      auto& piece = Instantiate<PuzzlePieceDraggableCtrl>(*_puzzlePiecesContainer, _draggablePuzzlePieceTemplate);
      // The piece's size is measured in the grid's own units, so it needs the grid's scale to
      // cover its cells on screen.
      piece.GetRectTransform().scale = _gridContainer->scale;
      if (Sprite sprite = _puzzleRuntimeAssets->GetSpriteForPieceId(puzzle->id, data.id)) {
        piece.SetSprite(sprite);
        piece.SetGoldSheen(puzzle->id);
      } else {
        Log::Error("[JQ][PuzzleGameGridCtrl][CreatePuzzlePieces] cant find Sprite for {}", data.id);
      }
      PositionAndSizePuzzlePiece(piece, data);
      const bool isUnlocked =
          std::ranges::any_of(unlocked, [&](const PuzzlePiecePtr& p) { return p && EqualsIgnoreCase(p->id, data.id); });
      if (saved)
        for (const auto& entry : saved->pieces)
          if (entry && entry->pieceId == data.id) model.record = entry;
      // The saved cells are taken out of the record and marked Visible again, not occupied.
      // RefreshOverlappingCellsAfterLoad finds them anew from where the piece really lies.
      for (int cell : std::exchange(model.record->overlappingGridCellIdxes, {}))
        placement_->SetCellState(cell, PuzzleGridCellStates::Visible);
      model.record->pieceId = data.id;
      model.shown = isUnlocked;
      // Negative entries are not grid indexes and are left out.
      for (int cell : piece.PuzzlePieceGridData.piecesData)
        if (cell >= 0) model.ownCells.push_back(cell);
      // One record for both: what a drop changes in the model is also what DescribePieces hands to
      // the save.
      piece.PieceProgressDTO = model.record;
      piece._dataIdx = static_cast<int>(i);
      if (_canvasContainer) piece.SetCanvasTransform(*_canvasContainer);
      piece.SetIsUnlocked(isUnlocked);
      piece._puzzleGameGridCtrl = *this;
      // Taken while the piece still lies over its own cells, before the bank moves it; a correct
      // drop brings it back here.
      piece.CacheTargetValues();
      _puzzlePieceDraggableCtrls[i] = piece;
    } catch (const std::exception& error) {
      Log::Error("[CreatePuzzlePiece] -> {}", error.what());
    }
  }
}

void PuzzleGameGridCtrl::PositionAndSizePuzzlePiece(PuzzlePieceDraggableCtrl& piece,
                                                    const IQPuzzlePieceDataModel& data) {
  const PuzzleGrid& grid = _puzzleGridConfig->gridSize;
  if (data.cells.empty()) {
    Log::Error("[JQ][PuzzleGameGridCtrl][PositionAndSizePuzzlePiece] -> {} has no cells", data.id);
    return;
  }
  piece.PuzzlePieceGridData = GetPieceDataArrFromCellsQry::Execute(grid.rows, grid.cols, data.cells);
  // Two frames of the same cells: the local one gives the size, the world one the place, since the
  // piece has another parent than the cells. Two neighbours 100 wide, centred at x 50 and 150,
  // span 0 to 200, so the piece is 200 wide.
  std::optional<Rect> world, local;
  for (std::size_t i = 0; i < data.cells.size(); ++i) {
    // An index without a cell is logged by its position in the piece's list and skipped; the
    // remaining cells still shape the piece.
    const int index = data.cells[i];
    if (index < 0 || index >= std::ssize(_puzzleGridCellCtrls) || !_puzzleGridCellCtrls[index]) {
      Log::Error("[JQ][PuzzleGameGridCtrl][PositionAndSizePuzzlePiece] -> cellObj at index [{}] is null", i);
      continue;
    }
    PuzzleGridCellCtrl& cell = *_puzzleGridCellCtrls[index];
    cell.SetCellState(PuzzleGridCellStates::Visible);
    const Node& node = cell.GetNode();
    const Rect cellWorld = node.WorldRect();
    const Rect cellLocal = Rect::Around(node.position, node.size);
    world = world ? Rect{glm::min(world->min, cellWorld.min), glm::max(world->max, cellWorld.max)} : cellWorld;
    local = local ? Rect{glm::min(local->min, cellLocal.min), glm::max(local->max, cellLocal.max)} : cellLocal;
  }
  // With no usable cell the piece keeps the size and place of its template, and no blocks are
  // created.
  if (!world) return;
  Node& rect = piece.GetRectTransform();
  rect.size = local->Size();
  piece.CreateBlocks();
  rect.SetWorldPosition(world->Center());
}

Routine PuzzleGameGridCtrl::PlacePiecesInBank() {
  if (_puzzlePieceDraggableCtrls.empty() || !_puzzlePieceBankGridCtrl) co_return;
  // The pieces go through the bank first, even those saved on the board, so that they have a bank
  // position to return to. The saved ones are then taken out again.
  co_await _puzzlePieceBankGridCtrl->PositionItems(_puzzlePieceDraggableCtrls);
  const auto described = DescribePieces();
  for (const SavedPiecePlacement& saved : PuzzlePiecesPersistentDataState::ProcessCurrentSavedPositions(described)) {
    const auto& piece = _puzzlePieceDraggableCtrls.at(saved.piece);
    if (!piece) continue;
    // The bank changed the piece's parent, anchors and scale, so the target values are put back
    // before a position is set.
    piece->SetValuesToTargetValues();
    // A correctly placed piece goes to its target and not to its saved position; one lying
    // elsewhere on the board gets the position it was saved with.
    if (saved.state == PuzzlePiecePlacementStates::OnBoardAndCorrectSpot)
      piece->SetPositionToTargetPos();
    else if (saved.state == PuzzlePiecePlacementStates::OnBoard)
      piece->GetRectTransform().position = saved.position;
  }
  RefreshOverlappingCellsAfterLoad();
  ready_ = true;
  // Raised last, as this board listens to it too and answers by resetting the positions just
  // restored.
  if (puzzleManifestChanged) PuzzleEvents::Get().MovePiecesBackToBank.Raise();
}

// Works out from the rectangles which cells each piece covers, so it has to run after the saved
// positions are applied. TakeSavedCells then passes the result to the model and names the pieces
// whose cells were not found.
void PuzzleGameGridCtrl::RefreshOverlappingCellsAfterLoad() {
  for (std::size_t i = 0; i < _puzzlePieceDraggableCtrls.size(); ++i) {
    if (!_puzzlePieceDraggableCtrls[i]) continue;
    const auto geometry = Geometry(*_puzzlePieceDraggableCtrls[i]);
    const auto overlap = GetOverlappingGridCells(geometry.pieceRect, geometry.blocks, geometry.visibleCells);
    if (!overlap.cells.empty()) placement_->pieces[i].record->overlappingGridCellIdxes = overlap.cells;
  }
  for (std::size_t missing : placement_->TakeSavedCells()) {
    const auto& record = *placement_->pieces[missing].record;
    Log::Error("[JQ][PuzzleGameGridCtrl][RefreshOverlappingCellsAfterLoad] cant find overlapping cells for {}, {}",
               record.pieceId, static_cast<int>(record.puzzlePiecePlacementState));
  }
}

// Collects what a drop is judged by as plain rectangles, so that placement_ needs no nodes. It is
// a snapshot: take it after the piece has stopped moving and use it at once.
PuzzleDropGeometry PuzzleGameGridCtrl::Geometry(const PuzzlePieceDraggableCtrl& piece) const {
  PuzzleDropGeometry geometry;
  const Node& rect = piece.GetRectTransform();
  geometry.pieceRect = rect.WorldRect();
  if (_dropZoneCtrl) geometry.touchesBankDropZone = Rects::DoUiRectsIntersect(rect, _dropZoneCtrl->GetNode());
  if (_puzzlePiecesContainer)
    geometry.insideWindow = Rects::UiRectContainsInScreenSpace(*_puzzlePiecesContainer, rect, kWindowReach, 1);
  for (const auto& block : piece._validBlockCtrls)
    if (block) geometry.blocks.push_back({block->MainGridIdx, block->GetNode().WorldRect()});
  for (const auto& cell : _puzzleGridCellCtrlsVisible)
    if (cell) geometry.visibleCells.push_back({cell->_gridCellIdx, cell->GetNode().WorldRect(), cell->GetCellState()});
  // A missing piece adds an empty rectangle, so that entry i remains piece i.
  for (const auto& other : _puzzlePieceDraggableCtrls)
    geometry.pieceRects.push_back(other ? Rects::WorldRect(other->GetRectTransform()) : Rect{});
  return geometry;
}

void PuzzleGameGridCtrl::HandlePieceDropped(PuzzlePieceDraggableCtrl& piece) {
  // Done before the early return, so that the piece takes input again even when its drop cannot be
  // judged.
  piece.SetBlocksRaycasts(true);
  const int index = piece.GetDataIdx();
  if (!placement_ || index < 0 || index >= std::ssize(placement_->pieces)) return;
  if (!placement_->pieces[index].currentCells.empty())
    Log::Info("[JQ][PuzzleGameGridCtrl][HandlePieceDropped] -> {}, has {} overlapping cells", piece.PieceId(),
              placement_->pieces[index].currentCells.size());
  // Drop settles states and cells in the model, including those of the pieces it sends to the
  // bank. What follows only moves nodes, queues the save and tells listeners.
  const PuzzleDropResult result = placement_->Drop(index, Geometry(piece), _minOverlapNormalizedPercentage);
  SendDebugFeedback(result.drop.feedback);
  for (std::size_t other : result.sentToBank)
    if (const auto& covered = _puzzlePieceDraggableCtrls[other]) covered->RestoreCachedBankPosition();
  switch (result.drop.outcome) {
    case PuzzleDropOutcome::ToBank: return MovePieceBackToBank(piece);
    case PuzzleDropOutcome::BackToDragStart: return piece.RestoreToDragStart();
    case PuzzleDropOutcome::OnTargetPos:
      piece.SetPositionToTargetPos();
      // The drop that completes the puzzle is on disk before the completion and its grand-prize pieces are: a kill
      // between them must not leave a complete puzzle with the piece still in the bank.
      if (PuzzleGameState::IsAllPiecePlacementCorrect() && _puzzleGridConfig)
        PuzzlePiecesPersistentDataState::Save(_puzzleGridConfig->id, DescribePieces());
      // This save waits for the next frame, which is why the completing drop is also written
      // directly above.
      SavePiecesAndGenerateProgressImage(false);
      PuzzleEvents::Get().PuzzlePiecePlaced.Raise(piece, true);
      piece.OnPiecePlaced(true, true);
      return;
    // Also covers a piece that lies on the board but not in its right place. PuzzlePiecePlaced is
    // not raised for it, only for a correct placement or a return to the bank.
    case PuzzleDropOutcome::OnBoard:
      piece.OnPiecePlaced(true, false);
      if (result.snap) {
        Log::Info("[PositionPuzzlePieceAfterDrop] -> ");
        Node& rect = piece.GetRectTransform();
        // The snap is an offset in world space, not a destination: a piece at (3, 4) with a snap
        // of (0.5, -0.25) ends at (3.5, 3.75). The queued save runs a frame later and so stores
        // the snapped position.
        rect.SetWorldPosition(rect.WorldPosition() + *result.snap);
      }
      SavePiecesAndGenerateProgressImage(false);
      return;
  }
}

// Its state and cells have been seen to already.
void PuzzleGameGridCtrl::MovePieceBackToBank(PuzzlePieceDraggableCtrl& piece) {
  Log::Info(" -> Return to bank");
  piece.RestoreCachedBankPosition();
  SavePiecesAndGenerateProgressImage(false);
  PuzzleEvents::Get().PuzzlePiecePlaced.Raise(piece, false);
  Log::Info("[JQ][PuzzleGameGridCtrl][CheckPiecesInBankAndUpdateBoard] -> pieces: {}, inBank: {}",
            placement_->pieces.size(), std::ranges::count_if(placement_->pieces, [](const auto& p) {
              return p.State() == PuzzlePiecePlacementStates::InBank;
            }));
  piece.OnPiecePlaced(false, false);
}

void PuzzleGameGridCtrl::MovePiecesBackToBank() {
  if (!placement_) return;
  // The model is emptied first and the nodes follow. With no piece left on the board, the save is
  // asked for the empty progress image.
  placement_->MoveAllToBank();
  for (const auto& piece : _puzzlePieceDraggableCtrls)
    if (piece) piece->RestoreCachedBankPosition();
  SavePiecesAndGenerateProgressImage(true);
}

void PuzzleGameGridCtrl::UnlockAllPieces() {
  for (std::size_t i = 0; i < _puzzlePieceDraggableCtrls.size(); ++i)
    if (const auto& piece = _puzzlePieceDraggableCtrls[i]) {
      piece->SetIsUnlocked(true);
      // The model keeps its own flag, which must change together with the piece's.
      if (placement_) placement_->pieces[i].shown = true;
    }
  if (_puzzlePieceBankGridCtrl) _puzzlePieceBankGridCtrl->RefreshLockedAndSilhouettes(_puzzlePieceDraggableCtrls);
  // Goes by the puzzle's own list, so that a piece whose node could not be created is unlocked as
  // well.
  if (_puzzleGridConfig)
    for (const auto& piece : _puzzleGridConfig->pieces) UnlockPuzzlePieceCmd::Execute(piece.id);
}

void PuzzleGameGridCtrl::SendDebugFeedback(const std::string& text) {
  if (IsDebugMode()) PuzzleEvents::Get().DebugFeedback.Raise(text);
}

// Answers from the model as the last drop or load left it, without measuring again; an index that
// the model does not hold gives an empty list.
std::vector<int> PuzzleGameGridCtrl::GetOverlappingGridCellsIndexes(const PuzzlePieceDraggableCtrl& piece) const {
  const int index = piece.GetDataIdx();
  if (!placement_ || index < 0 || index >= std::ssize(placement_->pieces)) return {};
  return placement_->pieces[index].currentCells;
}

// Keeps one entry for each piece, empty where the piece is missing: PlacePiecesInBank uses
// positions in this list as indexes into the pieces.
std::vector<PuzzlePieceOnBoard> PuzzleGameGridCtrl::DescribePieces() const {
  std::vector<PuzzlePieceOnBoard> pieces;
  for (const auto& piece : _puzzlePieceDraggableCtrls) {
    if (!piece) {
      pieces.emplace_back();
      continue;
    }
    pieces.push_back({.PieceProgressDTO = piece->PieceProgressDTO,
                      .anchoredPosition = piece->GetRectTransform().position,
                      .overlappingGridCellIdxes = GetOverlappingGridCellsIndexes(*piece),
                      .worldRect = Rects::WorldRect(piece->GetRectTransform())});
  }
  return pieces;
}

// Several changes in one frame make one save, after the last of them.
void PuzzleGameGridCtrl::SavePiecesAndGenerateProgressImage(bool forceEmptyImage) {
  // Written even when a save is already waiting, so the last call of the frame decides: a return
  // of all pieces followed by a drop saves a drawn image, not an empty one.
  forceEmptyImage_ = forceEmptyImage;
  if (saving_.IsRunning()) return;
  try {
    saving_ = SaveNextFrame();
  } catch (const std::exception& error) {
    Log::Error("[JQ][PuzzleGameGridCtrl][SavePiecesAndGenerateProgressImage] -> {}", error.what());
  }
}

Routine PuzzleGameGridCtrl::SaveNextFrame() {
  co_await NextFrame();
  try {
    // The puzzle may have been cleared during the frame of waiting, and then there is no id to
    // save under.
    if (!_puzzleGridConfig) {
      Log::Error("[JQ][PuzzleGameGridCtrl][SavePiecesAndGenerateProgressImageAsync] -> _puzzleGridConfig is null");
      co_return;
    }
    // Described once, after the wait, so that the saved positions and the progress image show the
    // same moment.
    const auto pieces = DescribePieces();
    if (!forceEmptyImage_ && _puzzleMaskRectTransform && _puzzleRuntimeAssets)
      PuzzleProgressImageState::ReadPiecesPictures(_puzzleGridConfig->id, pieces, *_puzzleRuntimeAssets);
    // The positions are saved before the progress image is updated, so an error in that last step
    // does not lose them.
    PuzzlePiecesPersistentDataState::Save(_puzzleGridConfig->id, pieces);
    if (forceEmptyImage_)
      PuzzleProgressImageState::SetProgressImageToEmpty(_puzzleGridConfig);
    else if (_puzzleMaskRectTransform)
      PuzzleProgressImageState::UpdateProgressImgAsync(_puzzleGridConfig->id, pieces,
                                                       _puzzleMaskRectTransform->WorldRect(), _puzzleRuntimeAssets);
  } catch (const std::exception& error) {
    Log::Error("[JQ][PuzzleGameGridCtrl][SavePiecesAndGenerateProgressImageAsync] -> {}", error.what());
  }
}

}  // namespace Kestrel
