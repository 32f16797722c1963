#include "meta/puzzles/images/puzzle_progress_image.h"

#include "app/services/logger.h"
#include "engine/render/texture.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_image_files.h"
#include "meta/puzzles/images/puzzle_textures.h"
#include "meta/puzzles/images/puzzle_ui_cache.h"

namespace Kestrel {
namespace {

constexpr std::string_view kUpdateTag = "[JQ][PuzzleProgressImageState][UpdateProgressImgAsync] -> ";

Path ProgressFile(std::string_view puzzleId) {
  return GetPuzzlePiecePathQry::Execute(puzzleId, GetFileNameForPuzzlePieceQry::GetProgression());
}

// Piece pixels over the image's, where they are opaque enough.
void DrawOver(Bitmap& image, const Bitmap& piece, Vec2i at) {
  const Vec2i size = piece.Size();
  if (at.x < 0 || at.x + size.x > image.Size().x || at.y + size.y > image.Size().y)
    throw std::out_of_range(fmt::format("the block of {}x{} at ({}, {}) leaves the image of {}x{}", size.x, size.y,
                                        at.x, at.y, image.Size().x, image.Size().y));
  // The least alpha above the cutoff, so that a pixel is tested without a division.
  constexpr int kDrawn = [] {
    int alpha = 0;
    while (alpha / 255.f <= PuzzleProgressImageState::AlphaCutoff) ++alpha;
    return alpha;
  }();
  for (int y = 0; y < size.y; ++y) {
    const std::uint8_t* from = piece.Row(y).data();
    std::uint8_t* to = &image.Row(at.y + y)[at.x * 4];
    // Each run of drawn pixels in one copy.
    for (int x = 0; x < size.x;) {
      if (from[x * 4 + 3] < kDrawn) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < size.x && from[x * 4 + 3] >= kDrawn) ++x;
      std::copy(from + start * 4, from + x * 4, to + start * 4);
    }
  }
}

}  // namespace

std::optional<Bitmap> CreateEmptyImgCmd::Execute(const IQPuzzleDataModel& puzzle) {
  const PuzzleGrid grid = puzzle.gridSize;
  if (grid.rows <= 0 || grid.cols <= 0) {
    ZentrioLogger::LogError(
        fmt::format("[JQ][CreatePuzzleGridImageCmd] -> gridSize rows: {} or cols: {} is zero", grid.rows, grid.cols));
    return std::nullopt;
  }
  return Bitmap(Vec2i(grid.cols, grid.rows) * PuzzleGameUiCacheState::CellSize);
}

void PuzzleProgressImageState::GenerateEmptyImage(const IQPuzzleDataModel& puzzle) {
  auto& empty = Get().emptyPuzzleTexture_;
  const Vec2i size = Vec2i(puzzle.gridSize.cols, puzzle.gridSize.rows) * PuzzleGameUiCacheState::CellSize;
  if (!empty || empty->Size() != size) empty = CreateEmptyImgCmd::Execute(puzzle);
}

Task<> PuzzleProgressImageState::SetProgressImageToEmpty(PuzzlePtr puzzle) {
  if (!puzzle) co_return;
  GenerateEmptyImage(*puzzle);
  const auto& empty = Get().emptyPuzzleTexture_;
  if (!empty) co_return;
  co_await SaveTexture2dToFileCmd::ExecuteAsyncPng(*empty, ProgressFile(puzzle->id));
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

Task<> PuzzleProgressImageState::UpdateProgressImgAsync(std::string puzzleId, std::vector<PuzzlePieceOnBoard> pieces,
                                                        Rect maskArea,
                                                        std::shared_ptr<PuzzleVisualDataRuntimeAssets> art) {
  auto& self = Get();
  if (!self.emptyPuzzleTexture_) co_return ZentrioLogger::LogError(fmt::format("{}_emptyTexture is null", kUpdateTag));
  if (self.currentPuzzleId_ != puzzleId) {
    self.currentPuzzlePiecesLut_.clear();
    self.currentPuzzleId_ = puzzleId;
  }
  if (!art) co_return;
  art->DeleteCurrentProgressSprite();
  Bitmap image(self.emptyPuzzleTexture_->Size());

  std::vector<Placed> batch;
  for (const PuzzlePieceOnBoard& piece : pieces)
    if (auto placed = ProcessPuzzlePiece(puzzleId, piece, maskArea, image.Size(), *art)) batch.push_back(*placed);
  for (std::size_t index = 0; index < batch.size(); ++index) {
    const Placed& entry = batch[index];
    if (entry.at.y < 0) continue;
    try {
      DrawOver(image, *entry.pixels, entry.at);
    } catch (const std::exception& error) {
      ZentrioLogger::LogError(fmt::format("{}e: {}", kUpdateTag, error.what()));
      ZentrioLogger::LogError(fmt::format(
          "{}idx: {}, update.currentPieceId: {}, update.x: {}, update.y: {}, "
          "update.sizeDelta.x: {}, update.sizeDelta.y: {}",
          kUpdateTag, index, entry.pieceId, entry.at.x, entry.at.y, entry.pixels->Size().x, entry.pixels->Size().y));
    }
  }

  const Path file = ProgressFile(puzzleId);
  const Task<> write = SaveTexture2dToFileCmd::ExecuteAsyncPng(image, file);
  art->SetProgressSprite(GetSpriteForPuzzlePieceQry::GetSpriteFromTexture2D(
      std::make_shared<Texture>(std::move(image), TextureFilter::Point)));
  co_await write;
  PuzzleEvents::NotifyProgressImageUpserted(puzzleId);
}

}  // namespace Kestrel
