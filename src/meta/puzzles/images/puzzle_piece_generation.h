// Cuts a puzzle's pieces on the device: each piece's cells are painted with the block pictures that the grid's codes
// name, and clipped by the outline's alpha over the same area, then kept as "<piece>-masked.png" with a manifest of
// what they were cut from. A generation always ends by calling its callback once, also when a piece cannot be drawn
// (a code without a block picture draws clear, an outline smaller than the grid clips what lies beyond it) or when a
// step throws: the queue and the puzzle screen wait for that call.
#pragma once

#include "engine/render/bitmap.h"
#include "meta/puzzles/images/puzzle_visual_data_assets.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "prelude.h"

namespace Kestrel {

// The box around a piece's cells.
struct GetPieceDataArrFromCellsQry {
  static PuzzlePieceGridData Execute(int gridRows, int gridCols, std::span<const int> cells);
};

struct CreatePuzzlePiecesCmd {
  static constexpr int MILLISECONDS_BETWEEN_PIECES_DELAY = 100;
  static constexpr float AlphaCutoff = 0.8f;  // Both the block and the outline must be more opaque than this.

  using Assets = std::shared_ptr<PuzzleVisualDataRuntimeAssets>;

  // Starts and returns at once. `didDownload` discards stored images that have a manifest; `delayBetweenPieces`
  // pauses after each piece.
  static void Execute(PuzzlePtr puzzle, Assets assets, bool didDownload, std::function<void()> onDoneGenerating,
                      bool delayBetweenPieces);
  // The same, for a caller that awaits the end.
  static Task<> Generate(PuzzlePtr puzzle, Assets assets, bool didDownload, bool delayBetweenPieces);
  // Draws and writes one piece, clipped by the part of `outline` under its box, at `maskCell` pixels a cell.
  static Task<> ProcessPuzzlePiece(PuzzlePtr puzzle, IQPuzzlePieceDataModel piece, Sprite outline, Vec2i maskCell);
  // The piece's picture, clipped by `outline`, the outline's opacity under the piece's box: what ProcessPuzzlePiece
  // writes, which has the file worker make it a row at a time as it encodes it.
  static Bitmap CutPiece(const IQPuzzleDataModel& puzzle, const IQPuzzlePieceDataModel& piece, const Bitmap& outline);
  // Deletes the puzzle's folder and all in it; failures are logged.
  static void ClearPuzzleAndManifest(std::string_view puzzleId);
};

}  // namespace Kestrel
