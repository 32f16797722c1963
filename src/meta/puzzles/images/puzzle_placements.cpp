/*
 * Keeps one in-memory record of where the open puzzle's pieces lie and moves it to and from a JSON
 * file per puzzle. Save copies the board's positions into the pieces' shared records and writes
 * them, Load replaces the record from the file, and ProcessCurrentSavedPositions turns it into
 * placements for the board, so Load has to come before it when a puzzle is reopened. The file
 * functions share a single file object and name it anew on each call.
 */
#include "meta/puzzles/images/puzzle_placements.h"

#include "shared/services/logger.h"

namespace Kestrel {

void PuzzlePlacementService::SaveData(const std::string& puzzleId, std::string_view jsonData) {
  auto& file = Get().file_;
  file.SetFileName(puzzleId + ".json");
  // The text is copied, as the caller's may be a temporary that ends with the call, as in Save.
  file.SaveDataAsync(std::string(jsonData));
}

std::string PuzzlePlacementService::LoadData(const std::string& puzzleId) {
  auto& file = Get().file_;
  file.SetFileName(puzzleId + ".json");
  return file.LoadData();
}

void PuzzlePlacementService::SetAsideData(const std::string& puzzleId) {
  auto& file = Get().file_;
  file.SetFileName(puzzleId + ".json");
  file.SetAside();
}

// The pointer leads into the state itself: Save updates the same record in place, but Load and
// ClearCurrent end it.
PuzzlePlacementProgressDTO* PuzzlePiecesPersistentDataState::GetCurrentPuzzlePlacementProgressDto() {
  ZentrioLogger::Log("[JQ][PuzzlePiecesPersistentDataState][GetCurrentPuzzlePlacementProgressDto]");
  auto& current = Get().current_;
  return current ? &*current : nullptr;
}

void PuzzlePiecesPersistentDataState::Save(const std::string& puzzleId, std::span<const PuzzlePieceOnBoard> pieces) {
  constexpr std::string_view kTag = "[JQ][PuzzlePiecesPersistentDataState][Save] -> ";
  if (puzzleId.empty()) return ZentrioLogger::LogError(fmt::format("{}puzzleId IsNullOrEmpty", kTag));
  auto& current = Get().current_;
  if (!current) current.emplace();
  current->puzzleId = puzzleId;
  // An empty list writes nothing, so the file keeps its last placements.
  if (pieces.empty()) return ZentrioLogger::LogError(fmt::format("{}_puzzlePieceDraggableCtrls is empty", kTag));

  // Entries keep the board's order. A piece without a record leaves null at its index, which
  // ProcessCurrentSavedPositions skips.
  current->pieces.assign(pieces.size(), nullptr);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const PuzzlePieceOnBoard& piece = pieces[i];
    if (!piece.PieceProgressDTO) {
      ZentrioLogger::LogError(fmt::format("{}_puzzlePieceDraggableCtrls[{}].PieceProgressDTO is null", kTag, i));
      continue;
    }
    piece.PieceProgressDTO->position = {piece.anchoredPosition, 0};
    piece.PieceProgressDTO->overlappingGridCellIdxes = piece.overlappingGridCellIdxes;
    current->pieces[i] = piece.PieceProgressDTO;
  }
  PuzzlePlacementService::SaveData(puzzleId, ToJsonText(*current, JsonFlags::Fields));
}

void PuzzlePiecesPersistentDataState::Load(const std::string& puzzleId) {
  ZentrioLogger::Log("[Load] -> puzzleId: " + puzzleId, LogContext::PuzzlePiecesPersistentDataState);
  const std::string text = PuzzlePlacementService::LoadData(puzzleId);
  auto& current = Get().current_;
  // Dropped before parsing, so that neither an empty nor an unreadable file leaves the previous
  // puzzle's placements in force.
  current.reset();
  if (text.empty()) return;
  try {
    current = ParseJson<PuzzlePlacementProgressDTO>(text, JsonFlags::Fields);
  } catch (const JsonError& error) {
    LogBadJson(fmt::format("the placements of puzzle \"{}\"", puzzleId), error);
    PuzzlePlacementService::SetAsideData(puzzleId);
  }
}

std::vector<SavedPiecePlacement> PuzzlePiecesPersistentDataState::ProcessCurrentSavedPositions(
    std::span<const PuzzlePieceOnBoard> pieces) {
  std::vector<SavedPiecePlacement> placements;
  const auto& current = Get().current_;
  if (!current) return placements;
  for (const auto& entry : current->pieces) {
    // Pieces in the bank need no placement; those in state None are still returned.
    if (!entry || entry->puzzlePiecePlacementState == PuzzlePiecePlacementStates::InBank) continue;
    const auto piece = std::ranges::find_if(pieces, [&](const PuzzlePieceOnBoard& candidate) {
      return candidate.PieceProgressDTO && EqualsIgnoreCase(candidate.PieceProgressDTO->pieceId, entry->pieceId);
    });
    // An entry whose piece is no longer on the board is dropped.
    if (piece == pieces.end()) continue;
    // The index counts in the given list, not in the record: with pieces p1, p2 and p3, an entry
    // "P3" gives 2.
    placements.push_back({static_cast<std::size_t>(piece - pieces.begin()),
                          entry->puzzlePiecePlacementState,
                          {entry->position.x, entry->position.y}});
  }
  return placements;
}

}  // namespace Kestrel
