#include "meta/puzzles/images/puzzle_progress_image.h"

#include "engine/io/files.h"
#include "engine/render/texture.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_image_files.h"
#include "meta/puzzles/images/puzzle_textures.h"
#include "meta/puzzles/images/puzzle_ui_cache.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

constexpr std::string_view kUpdateTag = "[JQ][PuzzleProgressImageState][UpdateProgressImgAsync] -> ";

Path ProgressFile(std::string_view puzzleId) {
  return GetPuzzlePiecePathQry::Execute(puzzleId, GetFileNameForPuzzlePieceQry::GetProgression());
}

Task<bool> Landed(Task<> write, std::string puzzleId) {
  try {
    co_await write;
    co_return true;
  } catch (const FileError& error) {
    ZentrioLogger::LogError(fmt::format("{}{}: {}", kUpdateTag, puzzleId, error.what()));
    co_return false;
  }
}

// False, logged, when the disk takes no more: the image on disk then stays as it was.
Task<bool> SaveProgressImage(Bitmap pixels, std::string_view puzzleId) {
  return Landed(SaveTexture2dToFileCmd::ExecuteAsyncPng(std::move(pixels), ProgressFile(puzzleId)),
                std::string(puzzleId));
}

// The least alpha above the cutoff, so that a pixel is tested without a division.
constexpr int kDrawn = [] {
  int alpha = 0;
  while (alpha / 255.f <= PuzzleProgressImageState::AlphaCutoff) ++alpha;
  return alpha;
}();

// The pixels of a piece at `at` over the image's, where they are opaque enough.
void DrawOver(Bitmap& image, const Bitmap& piece, Vec2i at) {
  for (int y = 0; y < piece.Size().y; ++y) {
    const std::uint8_t* source = piece.Row(y).data();
    std::uint8_t* target = image.Row(at.y + y).data() + at.x * 4;
    // Each run of drawn pixels in one copy.
    for (int x = 0; x < piece.Size().x;) {
      if (source[x * 4 + 3] < kDrawn) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < piece.Size().x && source[x * 4 + 3] >= kDrawn) ++x;
      std::copy(source + start * 4, source + x * 4, target + start * 4);
    }
  }
}

// CellSize pixels a cell; none, logged, for a grid without cells.
std::optional<Vec2i> ImageSize(const IQPuzzleDataModel& puzzle) {
  const PuzzleGrid grid = puzzle.gridSize;
  if (grid.rows <= 0 || grid.cols <= 0) {
    ZentrioLogger::LogError(
        fmt::format("[JQ][CreatePuzzleGridImageCmd] -> gridSize rows: {} or cols: {} is zero", grid.rows, grid.cols));
    return std::nullopt;
  }
  return Vec2i(grid.cols, grid.rows) * PuzzleGameUiCacheState::CellSize;
}

}  // namespace

void PuzzleProgressImageState::GenerateEmptyImage(const IQPuzzleDataModel& puzzle) {
  Get().emptySize_ = ImageSize(puzzle);
}

Task<> PuzzleProgressImageState::SetProgressImageToEmpty(PuzzlePtr puzzle) {
  if (!puzzle) co_return;
  GenerateEmptyImage(*puzzle);
  const std::optional<Vec2i> size = Get().emptySize_;
  if (!size) co_return;
  if (!co_await SaveProgressImage(Bitmap(*size), puzzle->id)) co_return;
  const auto open = PuzzleGameState::GetConfig();
  if (const auto art = PuzzleGameState::GetPuzzleVisualDataRuntimeAssets(); art && open && open->id == puzzle->id) {
    art->DeleteCurrentProgressSprite();
    art->LoadProgressSprite(puzzle->id);
  }
  PuzzleEvents::NotifyProgressImageUpserted(puzzle->id);
}

std::optional<PuzzleProgressImageState::Placed> PuzzleProgressImageState::ProcessPuzzlePiece(
    const std::string& puzzleId, const PuzzlePieceOnBoard& piece, Rect maskArea, Vec2i imageSize,
    PuzzleVisualDataRuntimeAssets& art) {
  const auto& record = piece.PieceProgressDTO;
  if (!record) {
    ZentrioLogger::LogError(
        "[JQ][PuzzleProgressImageState][UpdateProgressImgAsync] current piece PieceProgressDTO is null");
    return std::nullopt;
  }
  if (record->puzzlePiecePlacementState == PuzzlePiecePlacementStates::InBank) return std::nullopt;
  auto& lut = Get().currentPuzzlePiecesLut_;
  auto found = lut.find(record->pieceId);
  if (found == lut.end()) {
    const Sprite sprite = art.GetSpriteForPieceId(puzzleId, record->pieceId);
    if (!sprite) {
      ZentrioLogger::LogError("[JQ][PuzzleProgressImageState][ProcessPuzzlePiece] -> currentPieceTexture2D is null");
      return std::nullopt;
    }
    found = lut.emplace(record->pieceId, std::make_shared<const Bitmap>(ReadSpritePixels(sprite))).first;
  }
  // The piece's picture is drawn at its own size, so only its place is measured on the screen.
  const float scale = imageSize.x / maskArea.Width();
  const Vec2 offset = (piece.worldRect.min - maskArea.min) * scale;
  return Placed{{TruncateToInt(offset.x), TruncateToInt(offset.y)}, found->second, record->pieceId};
}

// The pieces that lie on a page share one reading of it, which decodes only their blocks.
void PuzzleProgressImageState::ReadPiecesPictures(const std::string& puzzleId,
                                                  const std::vector<PuzzlePieceOnBoard>& pieces,
                                                  PuzzleVisualDataRuntimeAssets& art) {
  auto& self = Get();
  if (self.currentPuzzleId_ != puzzleId) {
    self.currentPuzzlePiecesLut_.clear();
    self.currentPuzzleId_ = puzzleId;
  }
  auto& lut = self.currentPuzzlePiecesLut_;
  std::map<std::shared_ptr<Texture>, std::pair<std::vector<std::string>, std::vector<std::pair<Vec2i, Vec2i>>>> pages;
  for (const PuzzlePieceOnBoard& piece : pieces) {
    const auto& record = piece.PieceProgressDTO;
    if (!record || record->puzzlePiecePlacementState == PuzzlePiecePlacementStates::InBank ||
        lut.contains(record->pieceId))
      continue;
    if (const Sprite sprite = art.GetSpriteForPieceId(puzzleId, record->pieceId)) {
      auto& [ids, blocks] = pages[sprite.texture];
      if (std::ranges::find(ids, record->pieceId) != ids.end()) continue;
      ids.push_back(record->pieceId);
      blocks.push_back(RegionOf(sprite));
    }
  }
  for (const auto& [page, wanted] : pages) {
    std::vector<Bitmap> read = page->Read(wanted.second);
    for (std::size_t i = 0; i < read.size(); ++i)
      lut.emplace(wanted.first[i], std::make_shared<const Bitmap>(std::move(read[i])));
  }
}

void PuzzleProgressImageState::ForgetPieces() {
  auto& self = Get();
  self.currentPuzzlePiecesLut_.clear();
  self.currentPuzzleId_.clear();
}

Bitmap PuzzleProgressImageState::Drawn(Vec2i size, const std::vector<Placed>& drawn) {
  Bitmap image(size);
  for (const Placed& entry : drawn) DrawOver(image, *entry.pixels, entry.at);
  return image;
}

Task<> PuzzleProgressImageState::UpdateProgressImgAsync(std::string puzzleId, std::vector<PuzzlePieceOnBoard> pieces,
                                                        Rect maskArea,
                                                        std::shared_ptr<PuzzleVisualDataRuntimeAssets> art) {
  auto& self = Get();
  if (!self.emptySize_) co_return ZentrioLogger::LogError(fmt::format("{}_emptyTexture is null", kUpdateTag));
  if (!art) co_return;
  art->DeleteCurrentProgressSprite();
  const Vec2i size = *self.emptySize_;
  ReadPiecesPictures(puzzleId, pieces, *art);

  // What lies below the picture is skipped; what leaves it otherwise is logged and left out.
  std::vector<Placed> drawn;
  int index = 0;
  for (const PuzzlePieceOnBoard& piece : pieces) {
    std::optional<Placed> entry = ProcessPuzzlePiece(puzzleId, piece, maskArea, size, *art);
    if (!entry) continue;
    const Vec2i at = entry->at, extent = entry->pixels->Size();
    if (at.x >= 0 && at.y >= 0 && at.x + extent.x <= size.x && at.y + extent.y <= size.y) {
      drawn.push_back(std::move(*entry));
    } else if (at.y >= 0) {
      ZentrioLogger::LogError(fmt::format("{}e: the block of {}x{} at ({}, {}) leaves the image of {}x{}", kUpdateTag,
                                          extent.x, extent.y, at.x, at.y, size.x, size.y));
      ZentrioLogger::LogError(
          fmt::format("{}idx: {}, update.currentPieceId: {}, update.x: {}, update.y: {}, "
                      "update.sizeDelta.x: {}, update.sizeDelta.y: {}",
                      kUpdateTag, index, entry->pieceId, at.x, at.y, extent.x, extent.y));
    }
    ++index;
  }

  // Drawn and encoded on the file worker, and drawn again whenever the art's sprite is drawn or read, from the pieces'
  // pictures, which nothing changes: no copy of the whole image is kept.
  const auto placed = std::make_shared<const std::vector<Placed>>(std::move(drawn));
  // Its folder is made on the worker too when it is gone: a direct look would wait for the worker's earlier jobs, the
  // placements' save of the same drop among them.
  const Path folder = GetPuzzleDirQry::Execute(puzzleId, false);
  const Task<bool> write =
      Landed(Files::WriteAsync(Files::Child(folder, GetFileNameForPuzzlePieceQry::GetProgression()),
                               [size, placed, folder] {
                                 std::error_code failed;  // Then the write fails, and says why.
                                 std::filesystem::create_directories(folder, failed);
                                 return Drawn(size, *placed).EncodePng(Bitmap::kFastPng);
                               }),
             puzzleId);
  art->SetProgressSprite(GetSpriteForPuzzlePieceQry::GetSpriteFromTexture2D(std::make_shared<Texture>(
      size, [size, placed] { return Drawn(size, *placed); }, TextureFilter::Point, Texture::Loaded::Readable)));
  if (co_await write) PuzzleEvents::NotifyProgressImageUpserted(puzzleId);
}

}  // namespace Kestrel
