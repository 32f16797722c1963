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

// The block picture's index that a cell of the grid is painted with.
int BlockAt(const IQPuzzleDataModel& puzzle, int cell) {
  return GetCellIntValueFromStringCodeQry::Execute(cell < std::ssize(puzzle.grid) ? std::string_view(puzzle.grid[cell])
                                                                                  : "");
}

// Those of all the puzzle's pieces: a puzzle paints with a few of the blocks, and the cut holds only those.
std::set<int> BlocksOf(const IQPuzzleDataModel& puzzle) {
  std::set<int> blocks;
  for (const IQPuzzlePieceDataModel& piece : puzzle.pieces)
    for (const int cell : piece.cells) blocks.insert(BlockAt(puzzle, cell));
  return blocks;
}

// The outline's opacity under a piece's box of `size` at `origin` (in the outline's pixels), clear beyond its edges.
// Each piece reads its own box off the frame, so that the cutting never holds the whole outline; a box that lies
// inside the outline is the reading itself, not a copy of it.
Task<std::shared_ptr<const Bitmap>> OutlineUnder(Sprite outline, Vec2i origin, Vec2i size) {
  const auto [from, whole] = RegionOf(outline);
  const Vec2i low = glm::max(origin, Vec2i(0)), high = glm::min(origin + size, whole);
  if (glm::any(glm::lessThan(high, low + 1))) co_return std::make_shared<const Bitmap>(size, PixelFormat::Alpha);
  std::shared_ptr<const Bitmap> part =
      co_await Texture::ReadOpacityInBackground(outline.texture, from + low, high - low);
  if (low == origin && high == origin + size) co_return part;
  auto region = std::make_shared<Bitmap>(size, PixelFormat::Alpha);
  region->Copy(*part, {0, 0}, high - low, low - origin);
  co_return region;
}

// A piece's picture a row at a time: the block pictures of its cells, clear wherever the block or the outline over it
// (stretched to the picture's size) is not opaque enough. It holds the files of the blocks that it paints with, which
// it decodes at its first row, and the outline's opacity under the piece's box, and nothing that the main thread
// changes, so that the file worker can make the rows as it encodes them: neither the picture nor a stretched outline
// is ever held whole, and a block's pixels only while a piece that it paints is written.
class PieceRows {
 public:
  PieceRows(const IQPuzzleDataModel& puzzle, const IQPuzzlePieceDataModel& piece, std::shared_ptr<const Bitmap> outline)
      : clip_(std::move(outline)) {
    const PuzzleGrid grid = puzzle.gridSize;
    const PuzzlePieceGridData box = GetPieceDataArrFromCellsQry::Execute(grid.rows, grid.cols, piece.cells);
    columns_ = box.cols;
    size_ = Vec2i(box.cols, box.rows) * kCell;
    for (const int cell : box.piecesData) {
      files_.emplace_back();
      if (cell < 0) continue;
      files_.back() = PuzzleGameUiCacheState::GetShapeImagePixels(BlockAt(puzzle, cell));
      if (!files_.back())
        ZentrioLogger::LogError(
            fmt::format("[JQ][CreatePuzzlePiecesCmd][ProcessPuzzlePiece] -> {}: cell {} has no "
                        "block picture for \"{}\"; it is left clear",
                        piece.id, cell, cell < std::ssize(puzzle.grid) ? puzzle.grid[cell] : ""));
    }
    row_.resize(std::size_t(size_.x) * 4);
    // An outline of another size is stretched a row at a time, as Bitmap::Resized stretches the whole.
    if (clip_->Size() != size_) stretched_ = Bitmap({size_.x, 1}, clip_->Format());
  }

  Vec2i Size() const { return size_; }

  // Row `y` from the bottom, until the next call.
  std::span<const std::uint8_t> Row(int y) {
    if (blockOf_.empty()) Decode();
    std::ranges::fill(row_, 0);
    const int boxRow = size_.y / kCell - 1 - y / kCell;  // The box's rows run from the top.
    constexpr std::size_t kBlockRow = kCell * 4;
    for (int column = 0; column < columns_; ++column)
      if (const int block = blockOf_[boxRow * columns_ + column]; block >= 0)
        std::ranges::copy(blocks_[block].Row(y % kCell).first(kBlockRow), row_.begin() + column * kBlockRow);
    for (int x = 0; x < size_.x && stretched_.Size().x > 0; ++x)
      stretched_.Set({x, 0}, clip_->Sample((Vec2(x, y) + 0.5f) / Vec2(size_)));
    const int clipStep = static_cast<int>(clip_->Format());
    const auto alphas = stretched_.Size().x > 0 ? std::as_const(stretched_).Row(0) : clip_->Row(y);
    for (std::size_t p = 0; p * 4 < row_.size(); ++p)
      if (!Opaque(row_[p * 4 + 3]) || !Opaque(alphas[p * clipStep + clipStep - 1])) std::fill_n(&row_[p * 4], 4, 0);
    return row_;
  }

 private:
  // Each block once, however many cells it paints; one that does not decode is clear.
  void Decode() {
    std::map<const std::string*, int> decoded;
    for (const auto& file : files_) {
      if (!file) {
        blockOf_.push_back(-1);
        continue;
      }
      const auto [at, added] = decoded.try_emplace(file.get(), static_cast<int>(blocks_.size()));
      if (added) blocks_.push_back(Bitmap::Decode(*file).value_or(Bitmap(Vec2i(kCell))));
      blockOf_.push_back(at->second);
    }
    files_.clear();
  }

  Vec2i size_{};
  int columns_ = 0;
  std::vector<std::shared_ptr<const std::string>> files_;  // By the box's cells, from its top left; null where clear.
  std::vector<Bitmap> blocks_;                             // Decoded from them.
  std::vector<int> blockOf_;                               // Each cell's in blocks_, or -1.
  std::shared_ptr<const Bitmap> clip_;
  Bitmap stretched_;  // One row of the outline stretched, where it is of another size.
  std::vector<std::uint8_t> row_;
};

// Takes the rows, which the file worker makes as it encodes them.
Task<> Write(PieceRows rows, Path file) {
  // What stands in a picture's place and is no file would refuse the new one.
  if (std::error_code error; std::filesystem::is_directory(file, error)) std::filesystem::remove_all(file, error);
  const Vec2i size = rows.Size();
  return WritePngRowsAsync(
      std::move(file), size, PixelFormat::Rgba, [rows = std::move(rows)](int y) mutable { return rows.Row(y); },
      Bitmap::kFastPng);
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
  PieceRows rows(puzzle, piece, std::make_shared<const Bitmap>(outline));
  Bitmap cut(rows.Size());
  for (int y = 0; y < cut.Size().y; ++y) std::ranges::copy(rows.Row(y), cut.Row(y).begin());
  return cut;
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
  // The blocks first: the first piece reads them from the art's page, which is not then held beside its box.
  co_await PuzzleGameUiCacheState::ReadShapeImagePixels(BlocksOf(*puzzle));
  std::shared_ptr<const Bitmap> under = co_await OutlineUnder(outline, origin, Vec2i(box.cols, box.rows) * maskCell);
  co_await Write(PieceRows(*puzzle, piece, std::move(under)),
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
