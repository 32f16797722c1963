#include "meta/puzzles/images/puzzle_piece_generation.h"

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

// The part of the outline under the box, where it has one; clear beyond its edges.
Bitmap MaskRegion(const Bitmap& mask, Vec2i origin, Vec2i size) {
  Bitmap region(size, mask.Format());
  const Vec2i from = glm::max(origin, Vec2i(0)), to = glm::min(origin + size, mask.Size());
  if (glm::any(glm::lessThan(to, from + 1))) return region;
  region.Copy(mask, from, to - from, from - origin);
  return region;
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
  const Sprite& maskImage = assets->MaskImage;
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

  // Decoded only when there are pieces to cut, and on the file worker: it may start as a puzzle's reveal does. Of the
  // outline only its opacity is read, so that is all that is made and kept while the pieces are cut.
  const auto [maskFrom, maskSize] = RegionOf(maskImage);
  const std::shared_ptr<const Bitmap> mask =
      co_await Texture::ReadOpacityInBackground(maskImage.texture, maskFrom, maskSize);
  const PuzzleGrid grid = puzzle->gridSize;
  const Vec2i maskCell(mask->Size().x / std::max(grid.cols, 1), mask->Size().y / std::max(grid.rows, 1));
  try {
    const Path manifest =
        GetPuzzleManifestDirectoryQry::Execute(puzzle->id) / GetFileNameForPuzzlePieceQry::GetManifest();
    co_await Files::WriteAsync(manifest, ToJsonText(GetNewManifestForPuzzleQry::Execute(*puzzle), JsonFlags::Fields));
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[Execute] -> {}", error.what()), LogContext::CreatePuzzlePiecesCmd);
  }
  for (const IQPuzzlePieceDataModel& piece : puzzle->pieces) {
    co_await CreatePuzzlePiecesCmd::ProcessPuzzlePiece(puzzle, piece, maskCell, mask);
    if (delayBetweenPieces) co_await Seconds(CreatePuzzlePiecesCmd::MILLISECONDS_BETWEEN_PIECES_DELAY / 1000.0);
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
                                       Vec2i maskCell, const Bitmap& mask) {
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

  const Vec2i origin(box.minColIdx * maskCell.x, (grid.rows - 1 - box.maxRowIdx) * maskCell.y);
  const Bitmap outline = MaskRegion(mask, origin, Vec2i(box.cols, box.rows) * maskCell).Resized(blocks.Size());
  const int outlineStep = static_cast<int>(outline.Format());
  auto pixels = blocks.Bytes();
  const auto alphas = outline.Bytes();
  for (std::size_t p = 0; p * 4 < pixels.size(); ++p)
    if (!Opaque(pixels[p * 4 + 3]) || !Opaque(alphas[p * outlineStep + outlineStep - 1]))
      std::fill_n(&pixels[p * 4], 4, 0);
  return blocks;
}

Task<> CreatePuzzlePiecesCmd::ProcessPuzzlePiece(PuzzlePtr puzzle, IQPuzzlePieceDataModel piece, Vec2i maskCell,
                                                 std::shared_ptr<const Bitmap> mask) {
  ZentrioLogger::Log(fmt::format("[JQ][CreatePuzzlePiecesCmd][ProcessPuzzlePiece] -> {} - START", piece.id));
  if (!puzzle || !mask) co_return;
  if (piece.cells.empty())
    co_return ZentrioLogger::LogError(
        fmt::format("[JQ][CreatePuzzlePiecesCmd][ProcessPuzzlePiece] -> {} has no cells", piece.id));
  co_await Write(CutPiece(*puzzle, piece, maskCell, *mask),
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
