#include "meta/puzzles/images/puzzle_piece_generation.h"

#include <malloc.h>

#include "engine/io/files.h"
#include "engine/render/texture.h"
#include "gameplay/classic/grid_codes.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_image_files.h"
#include "meta/puzzles/images/puzzle_textures.h"
#include "meta/puzzles/images/puzzle_ui_cache.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

constexpr int kCell = PuzzleGameUiCacheState::CellSize;

bool Opaque(std::uint8_t alpha) { return alpha / 255.f > CreatePuzzlePiecesCmd::AlphaCutoff; }

// The outline's opacity under a piece's box of `size` at `origin` (in the outline's pixels), clear beyond its edges.
// Each piece reads its own box on the file worker, so that the cutting never holds the whole outline.
Task<Bitmap> OutlineUnder(Sprite outline, Vec2i origin, Vec2i size) {
  const auto [from, whole] = RegionOf(outline);
  Bitmap region(size, PixelFormat::Alpha);
  const Vec2i low = glm::max(origin, Vec2i(0)), high = glm::min(origin + size, whole);
  if (glm::any(glm::lessThan(high, low + 1))) co_return region;
  const std::shared_ptr<const Bitmap> part =
      co_await Texture::ReadOpacityInBackground(outline.texture, from + low, high - low);
  region.Copy(*part, {0, 0}, high - low, low - origin);
  co_return region;
}

// Takes the pixels, so that a piece is not held twice until the file worker has written it.
Task<> Write(Bitmap pixels, Path file) {
  // What stands in a picture's place and is no file would refuse the new one.
  if (std::error_code error; std::filesystem::is_directory(file, error)) std::filesystem::remove_all(file, error);
  return SaveTexture2dToFileCmd::ExecuteAsyncPng(std::move(pixels), std::move(file));
}

Task<> Run(PuzzlePtr puzzle, CreatePuzzlePiecesCmd::Assets assets, bool didDownload, bool delayBetweenPieces) {
  constexpr std::string_view kTag = "[JQ][CreatePuzzlePiecesCmd] -> ";
  if (!puzzle) co_return;
  if (!assets || !assets->MaskImage)
    co_return ZentrioLogger::LogError(fmt::format("{}puzzleVisualDataRuntimeAsset.MaskImage is null", kTag));
  const Sprite maskImage = assets->MaskImage;  // Its own hold: the screen may let go of the art while pieces are cut.
  if (!maskImage.texture)
    co_return ZentrioLogger::LogError(fmt::format("{}puzzleVisualDataRuntimeAsset.MaskImage.texture is null", kTag));
  if (!maskImage.texture->IsReadable())
    co_return ZentrioLogger::LogError(
        fmt::format("{}{} -> puzzleMaskImage {} is NOT Readable ", kTag, puzzle->id, puzzle->assetBundleId));

  std::optional<PuzzleManifestDataModel> stored;
  bool unreadable = false;
  try {
    stored = co_await GetPuzzleManifestQry::Execute(puzzle->id);
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("{}{}: the manifest cannot be read: {}", kTag, puzzle->id, error.what()));
    unreadable = true;  // Images of unknown origin are cut again.
  }
  if (stored || unreadable) {
    const PuzzleManifestDataModel fresh = GetNewManifestForPuzzleQry::Execute(*puzzle);
    const auto difference = stored ? stored->GetDifferences(&fresh) : PuzzleManifestDifferences::DifferentPieceData;
    ZentrioLogger::Log(
        fmt::format("[JQ][CreatePuzzlePiecesCmd][Execute] -> puzzleId: {}, didDownload: {}, "
                    "manifestDiff: {}",
                    puzzle->id, didDownload, EnumName(difference)));
    if (difference != PuzzleManifestDifferences::None || didDownload) {
      ZentrioLogger::Log(fmt::format("{}puzzle: {}, manifestDiff: {}", kTag, puzzle->id, EnumName(difference)));
      CreatePuzzlePiecesCmd::ClearPuzzleAndManifest(puzzle->id);
    }
  }
  if (!puzzle->pieces.empty() && HasCreatedAllPiecesForPuzzleQry::Execute(puzzle.get())) co_return;

  const Vec2i maskSize = RegionOf(maskImage).second;
  const PuzzleGrid grid = puzzle->gridSize;
  const Vec2i maskCell(maskSize.x / std::max(grid.cols, 1), maskSize.y / std::max(grid.rows, 1));
  try {
    const Path manifest =
        GetPuzzleManifestDirectoryQry::Execute(puzzle->id) / GetFileNameForPuzzlePieceQry::GetManifest();
    co_await Files::WriteAsync(manifest, ToJsonText(GetNewManifestForPuzzleQry::Execute(*puzzle), JsonFlags::Fields));
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[Execute] -> {}", error.what()), LogContext::CreatePuzzlePiecesCmd);
  }
  for (const IQPuzzlePieceDataModel& piece : puzzle->pieces) {
    co_await CreatePuzzlePiecesCmd::ProcessPuzzlePiece(puzzle, piece, maskImage, maskCell);
    if (!delayBetweenPieces) continue;
    // A piece's box of the outline, its picture and its encoding lie freed among blocks that stay: their pages go
    // back before the next piece, so that the cut's pages are one piece's and not all of them.
    malloc_trim(0);
    co_await Seconds(CreatePuzzlePiecesCmd::MILLISECONDS_BETWEEN_PIECES_DELAY / 1000.0);
  }
}

}  // namespace

PuzzlePieceGridData GetPieceDataArrFromCellsQry::Execute(int gridRows, int gridCols, std::span<const int> cells) {
  PuzzlePieceGridData box;
  if (cells.empty() || gridRows < 1 || gridCols < 1) return box;
  box.minRowIdx = box.minColIdx = std::numeric_limits<int>::max();
  box.maxRowIdx = box.maxColIdx = std::numeric_limits<int>::min();
  for (const int cell : cells) {
    box.minRowIdx = std::min(box.minRowIdx, cell / gridCols);
    box.maxRowIdx = std::max(box.maxRowIdx, cell / gridCols);
    box.minColIdx = std::min(box.minColIdx, cell % gridCols);
    box.maxColIdx = std::max(box.maxColIdx, cell % gridCols);
  }
  box.rows = box.maxRowIdx - box.minRowIdx + 1;
  box.cols = box.maxColIdx - box.minColIdx + 1;
  box.piecesData.assign(std::size_t(box.rows) * box.cols, -1);
  for (const int cell : cells)
    box.piecesData[(cell / gridCols - box.minRowIdx) * box.cols + (cell % gridCols - box.minColIdx)] = cell;
  return box;
}

void CreatePuzzlePiecesCmd::Execute(PuzzlePtr puzzle, Assets assets, bool didDownload,
                                    std::function<void()> onDoneGenerating, bool delayBetweenPieces) {
  [](Task<> generation, std::function<void()> onDone) -> Task<> {
    co_await generation;
    if (onDone) onDone();
  }(Generate(std::move(puzzle), std::move(assets), didDownload, delayBetweenPieces), std::move(onDoneGenerating));
}

Task<> CreatePuzzlePiecesCmd::Generate(PuzzlePtr puzzle, Assets assets, bool didDownload, bool delayBetweenPieces) {
  try {
    co_await Run(std::move(puzzle), std::move(assets), didDownload, delayBetweenPieces);
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[JQ][CreatePuzzlePiecesCmd] -> {}", error.what()));
  }
}

Bitmap CreatePuzzlePiecesCmd::CutPiece(const IQPuzzleDataModel& puzzle, const IQPuzzlePieceDataModel& piece,
                                       const Bitmap& outline) {
  const PuzzleGrid grid = puzzle.gridSize;
  const PuzzlePieceGridData box = GetPieceDataArrFromCellsQry::Execute(grid.rows, grid.cols, piece.cells);
  Bitmap blocks(Vec2i(box.cols, box.rows) * kCell);
  for (int i = 0; i < std::ssize(box.piecesData); ++i) {
    const int cell = box.piecesData[i];
    if (cell < 0) continue;
    const std::string_view code = cell < std::ssize(puzzle.grid) ? std::string_view(puzzle.grid[cell]) : "";
    const Bitmap* block = PuzzleGameUiCacheState::GetShapeImagePixels(GetCellIntValueFromStringCodeQry::Execute(code));
    if (!block) {
      ZentrioLogger::LogError(
          fmt::format("[JQ][CreatePuzzlePiecesCmd][ProcessPuzzlePiece] -> {}: cell {} has no "
                      "block picture for \"{}\"; it is left clear",
                      piece.id, cell, code));
      continue;
    }
    blocks.Copy(*block, {0, 0}, Vec2i(kCell), {kCell * (i % box.cols), kCell * (box.rows - 1 - i / box.cols)});
  }

  // An outline of the cells' size clips as it stands, not from a copy of itself.
  const bool fits = outline.Size() == blocks.Size();
  const Bitmap resized = fits ? Bitmap() : outline.Resized(blocks.Size());
  const Bitmap& clip = fits ? outline : resized;
  const int clipStep = static_cast<int>(clip.Format());
  auto pixels = blocks.Bytes();
  const auto alphas = clip.Bytes();
  for (std::size_t p = 0; p * 4 < pixels.size(); ++p)
    if (!Opaque(pixels[p * 4 + 3]) || !Opaque(alphas[p * clipStep + clipStep - 1])) std::fill_n(&pixels[p * 4], 4, 0);
  return blocks;
}

Task<> CreatePuzzlePiecesCmd::ProcessPuzzlePiece(PuzzlePtr puzzle, IQPuzzlePieceDataModel piece, Sprite outline,
                                                 Vec2i maskCell) {
  ZentrioLogger::Log(fmt::format("[JQ][CreatePuzzlePiecesCmd][ProcessPuzzlePiece] -> {} - START", piece.id));
  if (!puzzle || !outline.texture) co_return;
  if (piece.cells.empty())
    co_return ZentrioLogger::LogError(
        fmt::format("[JQ][CreatePuzzlePiecesCmd][ProcessPuzzlePiece] -> {} has no cells", piece.id));
  const PuzzleGrid grid = puzzle->gridSize;
  const PuzzlePieceGridData box = GetPieceDataArrFromCellsQry::Execute(grid.rows, grid.cols, piece.cells);
  const Vec2i origin(box.minColIdx * maskCell.x, (grid.rows - 1 - box.maxRowIdx) * maskCell.y);
  const Bitmap under = co_await OutlineUnder(outline, origin, Vec2i(box.cols, box.rows) * maskCell);
  co_await Write(CutPiece(*puzzle, piece, under),
                 GetPuzzlePiecePathQry::Execute(puzzle->id, GetFileNameForPuzzlePieceQry::GetMasked(piece.id)));
}

void CreatePuzzlePiecesCmd::ClearPuzzleAndManifest(std::string_view puzzleId) {
  ZentrioLogger::Log("[ClearPuzzleAndManifest]", LogContext::CreatePuzzlePiecesCmd);
  try {
    Files::Delete(GetPuzzleDirQry::Execute(puzzleId, false));
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[JQ][CreatePuzzlePiecesCmd][ClearPuzzleAndManifest] -> {}", error.what()));
  }
}

}  // namespace Kestrel
