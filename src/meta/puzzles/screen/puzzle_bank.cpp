/*
 * Builds the bank's sockets and lays the pieces into them, in two routines that meet at
 * _doneBuildingGrid. A new puzzle starts BuildGrid, which makes the sockets, waits a frame and
 * sizes them; PositionItems waits for that flag and then puts piece i into socket i. The free
 * functions at the top hold the arithmetic for rows, columns and scale.
 */
#include "meta/puzzles/screen/puzzle_bank.h"

#include "engine/ui/layout.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/screen/puzzle_piece.h"
#include "meta/puzzles/screen/puzzle_window.h"
#include "shared/palefern/ui_rect_extensions.h"

namespace Kestrel {

// Both bounds are inclusive, and a range without rows is passed over. The result points into
// config, so it must not be kept once config changes; null means that no range fits.
const PuzzleGridRangeConfig* FindBankRange(const PuzzlePiecesBankConfig& config, int itemCount) {
  const auto range = std::ranges::find_if(config.gridConfigRanges, [&](const PuzzleGridRangeConfig& r) {
    return r.rows > 0 && r.minPiecesInc <= itemCount && itemCount <= r.maxPiecesInc;
  });
  return range == config.gridConfigRanges.end() ? nullptr : &*range;
}

// 7 items in 3 rows give (7 + 2) / 3 = 3 columns. Without rows the result is 0, for which
// BankCellSide gives a side of 0.
int CalculateColumns(int items, int rows) { return rows > 0 ? (items + rows - 1) / rows : 0; }

// The gaps come off first, one fewer than the cells. A zone of 320 by 170 with spacing 10, 3
// columns and 2 rows allows 300 / 3 = 100 across and 160 / 2 = 80 down; the smaller, 80, fits both
// ways.
float BankCellSide(Vec2 zone, Vec2 spacing, int columns, int rows) {
  if (columns <= 0 || rows <= 0) return 0;
  return std::min((zone.x - spacing.x * static_cast<float>(columns - 1)) / static_cast<float>(columns),
                  (zone.y - spacing.y * static_cast<float>(rows - 1)) / static_cast<float>(rows));
}

// A piece of 200 by 100 in a socket of 80 by 80 gets 80 / 200 = 0.4 and so becomes 80 by 40. A
// piece with no width or height keeps scale 1, which avoids dividing by zero.
float BankPieceScale(Vec2 socket, Vec2 piece) {
  if (piece.x <= 0 || piece.y <= 0) return 1;
  return piece.x > piece.y ? socket.x / piece.x : socket.y / piece.y;
}

void PuzzlePieceBankGridItemCtrl::SetSocketSprites(const Sprite& sprite) {
  for (const auto& image : socketImages)
    if (image) image->sprite = sprite;
}

void PuzzlePieceBankGridItemCtrl::SetSocketActive(const Handle<Node>& socket, bool active) {
  if (socket) socket->SetActive(active);
}

void PuzzlePieceGridItemColorizerCtrl::Colorize(const std::string& rarity) {
  const auto visuals = GetPuzzleRarityVisuals(rarity);
  if (!visuals) return;
  SetImageArrayColours(visuals->shadowColor, rarityShadowColorImages);
  SetImageArrayColours(visuals->baseColor, rarityBaseColorImages);
  SetImageArrayColours(visuals->highlightColor, rarityHighlightColorImages);
}

void PuzzlePieceBankGridCtrl::OnEnable() {
  PuzzleConfigChangedBaseCtrl::OnEnable();
  Listen(this, PuzzleEvents::Get().ClearPuzzle, &PuzzlePieceBankGridCtrl::ClearPuzzle);
  // ClearPrevious hides the bank at the start of each build; it shows again once the board has
  // created its pieces and raises this event.
  Listen(this, PuzzleEvents::Get().PuzzleGenerated, [this](const std::string&) { SetFadeGroupAlpha(1); });
}

void PuzzlePieceBankGridCtrl::ProcessData(PuzzlePtr puzzle) {
  PuzzleConfigChangedBaseCtrl::ProcessData(puzzle);
  if (puzzle) CreateGridItems(static_cast<int>(puzzle->pieces.size()), puzzle->rarity);
}

void PuzzlePieceBankGridCtrl::CreateGridItems(int itemCount, std::string rarity) {
  // Two builds running at once would both add sockets to gridCells, so the old one ends first.
  build_.Stop();
  build_ = BuildGrid(itemCount, std::move(rarity));
}

// The rarity is taken by value because the routine outlives the call that started it.
Routine PuzzlePieceBankGridCtrl::BuildGrid(int itemCount, std::string rarity) {
  _doneBuildingGrid = false;
  ClearPrevious();
  if (!_gridLayoutRectTransform || !_gridItemTemplate) co_return;
  for (int i = 0; i < itemCount; ++i) {
    Node& socket = Instantiate(*_gridLayoutRectTransform, _gridItemTemplate);
    if (auto* colorizer = socket.Find<PuzzlePieceGridItemColorizerCtrl>(Search::IncludeInactive))
      colorizer->Colorize(rarity);
    gridCells.emplace_back(socket);
  }
  // The new sockets get a layout pass and a frame before any size is read from the layout.
  Layout::UpdateAll();
  co_await NextFrame();
  CalculateGridCellsAndSizesDynamically(itemCount);
  // Set even when no range fitted the count, since the sizing then only logs; PositionItems goes
  // on with sockets of the size they had.
  _doneBuildingGrid = true;
}

void PuzzlePieceBankGridCtrl::CalculateGridCellsAndSizesDynamically(int itemCount) {
  const PuzzleGridRangeConfig* range = FindBankRange(PuzzleGameGridState::GetPuzzlePiecesBankConfig(), itemCount);
  if (!range) {
    Log::Error(
        "[JQ][PuzzlePieceBankGridCtrl][CalculateGridCellsAndSizesDynamically] -> cant find range of itemCount: {}",
        itemCount);
    return;
  }
  if (!_dropZoneCtrl || !_gridLayout) return;
  const int rows = range->rows, columns = CalculateColumns(itemCount, rows);
  const Vec2 zone = _dropZoneCtrl->GetNode().RectSize();
  const Vec2 spacing = PuzzleGameGridState::GetPuzzlePiecesBankConfig().cellSpacing;
  const float side = BankCellSide(zone, spacing, columns, rows);
  _gridLayout->cellSize = Vec2(side);
  _gridLayout->spacing = spacing;
  // The configuration fixes the rows but the layout is given columns. Rounding up keeps the rows
  // at or under the configured number: 5 items for 4 rows make 2 columns, which fill 3 rows.
  _gridLayout->columns = columns;
  Layout::UpdateAll();
  Log::Info(
      "[JQ][PuzzlePieceBankGridCtrl][CalculateGridCellsAndSizesDynamically] -> itemCount: {}, gridRect: {}, {}, "
      "cellSize: {}, constraint: FixedRowCount, constraintCount: {}, cellSpacing: {},",
      itemCount, zone.x, zone.y, side, rows, fmt::format("{}, {}", spacing.x, spacing.y));
}

// May be called before the build has begun, since an unset flag is waited on just like a false
// one.
Routine PuzzlePieceBankGridCtrl::PositionItems(std::vector<Handle<PuzzlePieceDraggableCtrl>> pieces) {
  Log::Info("[JQ][PuzzlePieceBankGridCtrl][PositionItems] -> pieces: {}, doneBuildingGrid: {}", pieces.size(),
            _doneBuildingGrid ? (*_doneBuildingGrid ? "true" : "false") : "unset");
  while (!_doneBuildingGrid || !*_doneBuildingGrid) co_await NextFrame();
  if (gridCells.empty()) co_return;
  // Socket i belongs to piece i, so with unequal counts no piece is laid at all.
  if (pieces.size() != gridCells.size()) {
    Log::Error("[JQ][PuzzlePieceBankGridCtrl][PositionItems] -> pieces: {}, sockets: {}", pieces.size(),
               gridCells.size());
    co_return;
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!gridCells[i] || !pieces[i]) {
      Log::Error("[JQ][PuzzlePieceBankGridCtrl][PositionItems] -> nothing to lay at {}", i);
      continue;
    }
    PuzzlePieceDraggableCtrl& piece = *pieces[i];
    Node& rect = piece.GetRectTransform();
    rect.SetParent(*gridCells[i]);
    rect.anchorMin = rect.anchorMax = Anchor::Center;
    // The padding comes off both sides: a socket of 100 with padding 5 leaves 90, and a piece 180
    // wide and 90 high gets scale 0.5.
    rect.scale = Vec2(BankPieceScale(gridCells[i]->RectSize() - Vec2(2 * _socketPadding), rect.size));
    rect.position = {};
    // Comes after parent, anchors, scale and position are set, so that the place remembered is the
    // final one in the socket.
    piece.CacheBankPosition();
    piece.SetFadeGroupAlpha(1);
    if (piece._isUnlocked) CreatePuzzlePieceSilhouettes(piece, *gridCells[i]);
  }
  co_await NextFrame();
  // The build's result is used up; the next call waits for the next build.
  _doneBuildingGrid.reset();
}

// Stops at the shorter of the two lists, so it may be called while there are no sockets.
void PuzzlePieceBankGridCtrl::RefreshLockedAndSilhouettes(std::span<const Handle<PuzzlePieceDraggableCtrl>> pieces) {
  for (std::size_t i = 0; i < pieces.size() && i < gridCells.size(); ++i)
    if (pieces[i] && pieces[i]->_isUnlocked && gridCells[i]) CreatePuzzlePieceSilhouettes(*pieces[i], *gridCells[i]);
}

void PuzzlePieceBankGridCtrl::CreatePuzzlePieceSilhouettes(PuzzlePieceDraggableCtrl& piece, Node& socket) {
  const auto assets = PuzzleGameState::GetPuzzleVisualDataRuntimeAssets();
  const std::string puzzleId = _puzzleGridConfig ? _puzzleGridConfig->id : "";
  const Sprite sprite = assets ? assets->GetSpriteForPieceId(puzzleId, piece.PieceId()) : Sprite{};
  auto* item = socket.Get<PuzzlePieceBankGridItemCtrl>();
  if (!item) {
    Log::Error("[JQ][CreatePuzzlePieceSilhouettes] -> puzzlePieceBankGridItemCtrl is null");
    return;
  }
  // Without a sprite the socket still changes from locked to unlocked, only with the images it
  // already had.
  if (sprite)
    item->SetSocketSprites(sprite);
  else
    Log::Error("[JQ][CreatePuzzlePieceSilhouettes] -> cant find pieceSprite for {}", piece.PieceId());
  item->HideLockedSocket();
  item->ShowUnlockedSocket();
  piece.CachePieceBankGridItemCtrl(*item);
}

void PuzzlePieceBankGridCtrl::SetFadeGroupAlpha(float alpha) {
  if (_fadeGroup) _fadeGroup->alpha = alpha;
}

void PuzzlePieceBankGridCtrl::ClearPuzzle() {
  // Stopped before the sockets go, or the build would resume and report a cleared grid as done.
  build_.Stop();
  _doneBuildingGrid.reset();
  ClearPrevious();
}

void PuzzlePieceBankGridCtrl::ClearPrevious() {
  SetFadeGroupAlpha(0);
  for (const auto& socket : gridCells)
    if (socket) socket->Destroy();
  gridCells.clear();
}

}  // namespace Kestrel
