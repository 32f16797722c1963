// Where the pictures cut from a puzzle live: one folder a puzzle in "puzzle-pieces", named by its id, holding a
// "-masked.png" a piece, the progress image and the manifest of what they were cut from. Every folder and file name
// passes Files::Child, so an id that is not one plain segment throws FileError rather than reach outside the folder
// (the configuration drops such puzzles when it is read).
#pragma once

#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "prelude.h"

namespace Kestrel {

using Path = std::filesystem::path;

struct GetPuzzleDirQry {
  static Path Execute(std::string_view puzzleId, bool createIfMissing);
};
struct GetPuzzleManifestDirectoryQry {
  static Path Execute(std::string_view puzzleId) { return GetPuzzleDirQry::Execute(puzzleId, true); }
};
// The name with every ".png" taken out and one put at its end. Creates the folder.
struct GetPuzzlePiecePathQry {
  static Path Execute(std::string_view puzzleId, std::string_view fileName);
};

// A piece's id is lower-cased.
struct GetFileNameForPuzzlePieceQry {
  static std::string GetMasked(std::string_view pieceId) { return ToLower(pieceId) + "-masked.png"; }
  // A piece's unmasked picture and its mask; this game keeps only the masked one, so nothing asks these.
  static std::string GetPiece(std::string_view pieceId) { return ToLower(pieceId) + ".png"; }
  static std::string GetMask(std::string_view pieceId) { return ToLower(pieceId) + "-mask.png"; }
  static std::string GetProgression() { return "puzzle-progress.png"; }
  static std::string GetManifest() { return "puzzle-manifest.json"; }
};

// Never creates the folder.
struct HasPuzzleImageQry {
  static bool Execute(std::string_view puzzleId, std::string_view fileName);
};
struct HasCreatedPieceQry {
  static bool Execute(std::string_view puzzleId, std::string_view pieceId);
};
// False for a puzzle without pieces.
struct HasCreatedAllPiecesForPuzzleQry {
  static bool Execute(const IQPuzzleDataModel* puzzle);
};

struct GetNewManifestForPuzzleQry {
  static PuzzleManifestDataModel Execute(const IQPuzzleDataModel& puzzle);
};
// None for a missing or empty file; a read or parse failure faults the task. Never creates the folder.
struct GetPuzzleManifestQry {
  static Task<std::optional<PuzzleManifestDataModel>> Execute(std::string puzzleId);
};
// None also without a stored manifest: pair it with HasCreatedAllPiecesForPuzzleQry.
struct GetPuzzleManifestDifferenceQry {
  static Task<PuzzleManifestDifferences> Execute(PuzzlePtr puzzle);
};

}  // namespace Kestrel
