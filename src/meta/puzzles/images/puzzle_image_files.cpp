#include "meta/puzzles/images/puzzle_image_files.h"

#include <unistd.h>

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "meta/puzzles/images/puzzle_ui_cache.h"
#include "shared/services/logger.h"

namespace Kestrel {

Path GetPuzzleDirQry::Execute(std::string_view puzzleId, bool createIfMissing) {
  const Path folder = Files::Child(DataDirectory::Persistent() / GetPuzzlesDirQry::Execute(), puzzleId);
  if (createIfMissing && !Files::Exists(folder)) Files::CreateFolder(folder);
  return folder;
}

Path GetPuzzlePiecePathQry::Execute(std::string_view puzzleId, std::string_view fileName) {
  std::string name(fileName);
  for (std::size_t at; (at = name.find(".png")) != std::string::npos;) name.erase(at, 4);
  return Files::Child(GetPuzzleDirQry::Execute(puzzleId, true), name + ".png");
}

bool HasPuzzleImageQry::Execute(std::string_view puzzleId, std::string_view fileName) {
  const Path folder = GetPuzzleDirQry::Execute(puzzleId, false);
  return Files::Exists(folder) && Files::Exists(Files::Child(folder, fileName));
}

bool HasCreatedPieceQry::Execute(std::string_view puzzleId, std::string_view pieceId) {
  // A picture that cannot be read (a directory in its place, or no right to read it) is made again from the bundle.
  const Path file = GetPuzzlePiecePathQry::Execute(puzzleId, GetFileNameForPuzzlePieceQry::GetMasked(pieceId));
  std::error_code error;
  return std::filesystem::is_regular_file(file, error) && access(file.c_str(), R_OK) == 0;
}

bool HasCreatedAllPiecesForPuzzleQry::Execute(const IQPuzzleDataModel* puzzle) {
  constexpr std::string_view kTag = "[JQ][HasCreatedAllPiecesForPuzzleQry] -> ";
  if (!puzzle) return ZentrioLogger::LogError(fmt::format("{}iqPuzzleDataModel is null", kTag)), false;
  if (puzzle->pieces.empty())
    return ZentrioLogger::LogError(fmt::format("{}iqPuzzleDataModel.Pieces is empty", kTag)), false;
  return std::ranges::all_of(puzzle->pieces, [&](const IQPuzzlePieceDataModel& piece) {
    return HasCreatedPieceQry::Execute(puzzle->id, piece.id);
  });
}

PuzzleManifestDataModel GetNewManifestForPuzzleQry::Execute(const IQPuzzleDataModel& puzzle) {
  PuzzleManifestDataModel manifest{.gridSize = puzzle.gridSize};
  for (const IQPuzzlePieceDataModel& piece : puzzle.pieces) manifest.pieces.emplace_back(piece);
  return manifest;
}

Task<std::optional<PuzzleManifestDataModel>> GetPuzzleManifestQry::Execute(std::string puzzleId) {
  // Read on the file worker alone, where a missing file reads as none: a direct look first would wait for every job
  // before it, such as a progress image's encoding, and hold the frame that asks.
  const Path file = GetPuzzleDirQry::Execute(puzzleId, false) / GetFileNameForPuzzlePieceQry::GetManifest();
  const std::string text = (co_await Files::ReadTextAsync(file)).value_or("");
  if (text.empty()) co_return std::nullopt;
  co_return ParseJson<PuzzleManifestDataModel>(text, JsonFlags::Fields);
}

Task<PuzzleManifestDifferences> GetPuzzleManifestDifferenceQry::Execute(PuzzlePtr puzzle) {
  if (!puzzle) co_return PuzzleManifestDifferences::None;
  const PuzzleManifestDataModel fresh = GetNewManifestForPuzzleQry::Execute(*puzzle);
  const auto stored = co_await GetPuzzleManifestQry::Execute(puzzle->id);
  co_return stored ? stored->GetDifferences(&fresh) : PuzzleManifestDifferences::None;
}

}  // namespace Kestrel
