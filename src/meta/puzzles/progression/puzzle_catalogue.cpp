/*
 * Answers what puzzles and pieces the player has by joining the configuration section with the
 * progress entries held by IQPuzzleProgressionState. Nothing is cached here: each query reads both
 * sources anew, so a change to either shows in the next call. The list queries start from
 * Puzzles() or GrandPrizes() and pass the result through Sorted and Where, while the lookups scan
 * those lists by id. Availability rests on one comparison in IsPuzzleLockedQry, and the dots
 * combine it with piece counts and the seen flags of the entry.
 */
#include "meta/puzzles/progression/puzzle_catalogue.h"

#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_progression.h"

namespace Kestrel {
namespace {

using Section = std::shared_ptr<const IQPuzzlePuzzleConfigDataModel>;

// Each pointer aims at an element inside the section's own vector but shares ownership of the
// whole section, so nothing is copied and one puzzle kept by a caller keeps the section alive.
// `puzzles` must therefore be a vector that belongs to `section`.
PuzzleList Share(const Section& section, const std::vector<IQPuzzleDataModel>& puzzles) {
  PuzzleList shared;
  for (const auto& puzzle : puzzles) shared.emplace_back(section, &puzzle);
  return shared;
}

PuzzleList Sorted(PuzzleList puzzles, bool sorted) {
  if (sorted)
    std::ranges::stable_sort(puzzles, {}, [](const PuzzlePtr& puzzle) { return puzzle->collectionSortOrder; });
  return puzzles;
}

PuzzleList Puzzles() {
  const auto section = GetIQPuzzlePuzzleConfigQry::Execute();
  return section ? Share(section, section->puzzles) : PuzzleList();
}

PuzzleList GrandPrizes() {
  const auto section = GetIQPuzzlePuzzleConfigQry::Execute();
  return section ? Share(section, section->grandPrizePuzzles) : PuzzleList();
}

// Works on its own copy of the list and keeps the order of what stays. `keep` is negated because
// erase_if removes what its predicate accepts.
PuzzleList Where(PuzzleList puzzles, auto keep) {
  std::erase_if(puzzles, [&](const PuzzlePtr& puzzle) { return !keep(*puzzle); });
  return puzzles;
}

bool IsAvailable(const IQPuzzleDataModel& puzzle) { return !IsPuzzleLockedQry::Execute(&puzzle); }

// The piece pointer shares ownership through its puzzle, so it stays valid after `puzzles` is
// gone. The first match wins if an id occurs twice.
PuzzlePiecePtr FindPiece(const PuzzleList& puzzles, std::string_view pieceId) {
  for (const auto& puzzle : puzzles)
    for (const auto& piece : puzzle->pieces)
      if (piece.id == pieceId) return {puzzle, &piece};
  return nullptr;
}

// Comparing this count with the number of configured pieces stands for "has them all". That holds
// because UnlockPuzzlePiece refuses duplicates and HandlePuzzlePiecesModified drops ids the
// configuration no longer has.
std::size_t UnlockedCount(const PuzzleProgressionDataModel& entry) { return entry.PiecesUnlocked.size(); }

}  // namespace

int GetPuzzleUnlockValueQry::Execute() { return IQPuzzleProgressionState::PuzzleUnlockValue(); }

PuzzleList GetAllPuzzlesQry::Execute(bool sorted) { return Sorted(Puzzles(), sorted); }
PuzzleList GetAllGrandPrizePuzzlesQry::Execute(bool sorted) { return Sorted(GrandPrizes(), sorted); }
PuzzleList GetAvailablePuzzlesQry::Execute(bool sorted) {
  return Where(GetAllPuzzlesQry::Execute(sorted), IsAvailable);
}

PuzzleList GetAllLockedPuzzlesQry::Execute(bool sorted) {
  return Where(GetAllPuzzlesQry::Execute(sorted), [](const IQPuzzleDataModel& puzzle) { return !IsAvailable(puzzle); });
}

PuzzleList GetAvailablePuzzlesForRarityQry::Execute(std::string_view rarity) {
  return Where(Puzzles(),
               [&](const IQPuzzleDataModel& puzzle) { return puzzle.rarity == rarity && IsAvailable(puzzle); });
}

PuzzlePtr GetPuzzleQry::Execute(std::string_view puzzleId) {
  for (const PuzzleList& list : {Puzzles(), GrandPrizes()})
    for (const auto& puzzle : list)
      if (puzzle->id == puzzleId) return puzzle;
  return nullptr;
}

// Unlike IQPuzzleProgressionState::GetPuzzleProgressionData, this also gives null while the
// feature is disabled, even if an entry is saved.
PuzzleProgressionDataModel* GetPuzzleProgressionQry::Execute(std::string_view puzzleId) {
  return IQPuzzleConfigState::IsEnabled() ? IQPuzzleProgressionState::GetPuzzleProgressionData(puzzleId) : nullptr;
}

bool IsPuzzleLockedQry::Execute(const IQPuzzleDataModel* puzzle, int unlockModifier) {
  const int unlockValue = IQPuzzleProgressionState::PuzzleUnlockValue();
  // Added in 64 bits so a large modifier cannot overflow. With a saved value of 5, a modifier of 3
  // gives 8; a modifier of -2 gives 3, which is not above 5, so 5 is used. A sum beyond the int
  // range also falls back to the saved value.
  const std::int64_t raised = std::int64_t{unlockValue} + unlockModifier;
  const int value =
      raised > unlockValue && raised <= std::numeric_limits<int>::max() ? static_cast<int>(raised) : unlockValue;
  // Reaching the value is enough: at 5, a puzzle that asks for 5 is open and one that asks for 6
  // is locked.
  return !puzzle || value < puzzle->UnlockValue;
}

bool IsPuzzleLockedQry::Execute(std::string_view puzzleId, int unlockModifier) {
  // The temporary shared pointer lives until the inner call returns, which keeps the raw pointer
  // valid.
  return Execute(GetPuzzleQry::Execute(puzzleId).get(), unlockModifier);
}

// Matches by id, not by address, so a puzzle held from a replaced configuration is still
// recognised.
bool IsPuzzleGrandPrizeQry::Execute(const IQPuzzleDataModel* puzzle) { return puzzle && Execute(puzzle->id); }

bool IsPuzzleGrandPrizeQry::Execute(std::string_view puzzleId) {
  return std::ranges::any_of(GrandPrizes(), [&](const PuzzlePtr& puzzle) { return puzzle->id == puzzleId; });
}

// A grand prize without a progress entry is passed over and cannot be the current one.
PuzzlePtr GetCurrentGrandPrizeQry::Execute() {
  for (const auto& puzzle : GetAllGrandPrizePuzzlesQry::Execute(true))
    if (const auto* entry = IQPuzzleProgressionState::GetPuzzleProgressionData(puzzle->id); entry && !entry->Complete)
      return puzzle;
  return nullptr;
}

PuzzleList GetAvailableGrandPrizePuzzlesQry::Execute() {
  PuzzleList available;
  for (const auto& puzzle : GetAllGrandPrizePuzzlesQry::Execute(true)) {
    const auto* entry = IQPuzzleProgressionState::GetPuzzleProgressionData(puzzle->id);
    if (!entry) continue;
    available.push_back(puzzle);
    // With A complete and B and C incomplete, the result is A and B.
    if (!entry->Complete) break;
  }
  return available;
}

std::vector<PuzzlePiecePtr> GetLockedPiecesForPuzzleQry::Execute(const PuzzlePtr& puzzle) {
  std::vector<PuzzlePiecePtr> locked;
  if (!puzzle) return locked;
  // Without an entry nothing has been unlocked, so the whole puzzle counts as locked.
  const auto* entry = IQPuzzleProgressionState::GetPuzzleProgressionData(puzzle->id);
  for (const auto& piece : puzzle->pieces)
    if (!entry || std::ranges::find(entry->PiecesUnlocked, piece.id) == entry->PiecesUnlocked.end())
      locked.emplace_back(puzzle, &piece);
  return locked;
}

std::vector<PuzzlePiecePtr> GetUnlockedPiecesForPuzzleQry::Execute(std::string_view puzzleId) {
  std::vector<PuzzlePiecePtr> unlocked;
  const auto* entry = GetPuzzleProgressionQry::Execute(puzzleId);
  const auto puzzle = GetPuzzleQry::Execute(puzzleId);
  if (!entry || !puzzle) return unlocked;
  // Walking the saved ids, not the configured pieces, is what keeps the unlock order. An id the
  // configuration no longer holds is skipped, so the result can be shorter than PiecesUnlocked.
  for (const auto& id : entry->PiecesUnlocked)
    if (const auto piece = std::ranges::find(puzzle->pieces, id, &IQPuzzlePieceDataModel::id);
        piece != puzzle->pieces.end())
      unlocked.emplace_back(puzzle, &*piece);
  return unlocked;
}

std::vector<std::string> GetAllLockedPuzzlePiecesQry::Execute(bool availableOnly) {
  std::vector<std::string> ids;
  // Neither list holds grand prizes, so their pieces never appear in the result.
  for (const auto& puzzle : availableOnly ? GetAvailablePuzzlesQry::Execute(false) : Puzzles())
    for (const auto& piece : GetLockedPiecesForPuzzleQry::Execute(puzzle)) ids.push_back(piece->id);
  return ids;
}

PuzzlePiecePtr GetPieceFromIdQry::Execute(std::string_view pieceId) { return FindPiece(Puzzles(), pieceId); }

std::vector<PuzzlePiecePtr> GetPieceFromIdQry::Execute(const std::vector<std::string>& pieceIds) {
  const PuzzleList puzzles = Puzzles();
  std::vector<PuzzlePiecePtr> pieces;
  // One result is pushed for each id, so position i in the result belongs to position i in
  // `pieceIds`.
  for (const auto& id : pieceIds) pieces.push_back(FindPiece(puzzles, id));
  return pieces;
}

PuzzlePtr GetPuzzleFromPieceQry::Execute(std::string_view pieceId) {
  for (const PuzzleList& list : {GrandPrizes(), Puzzles()})
    for (const auto& puzzle : list)
      if (std::ranges::find(puzzle->pieces, pieceId, &IQPuzzlePieceDataModel::id) != puzzle->pieces.end())
        return puzzle;
  return nullptr;
}

bool GetPuzzleNotificationActiveQry::Execute(const IQPuzzleDataModel* puzzle) {
  const auto dots = GetBreadrcumbConfigQry::Execute();
  const auto* entry = puzzle && dots ? IQPuzzleProgressionState::GetPuzzleProgressionData(puzzle->id) : nullptr;
  // A locked or completed puzzle shows no dot, whatever the settings below say.
  if (!entry || IsPuzzleLockedQry::Execute(puzzle) || entry->Complete) return false;
  if (!IsPuzzleGrandPrizeQry::Execute(puzzle) && dots->newPuzzleBreadcrumb && !entry->SeenBefore) return true;
  if (dots->newPieceBreadcrumb && entry->NewPieces) return true;
  // With 9 of 9 pieces and the puzzle opened since, the dot stays if it is set to remain until
  // completion and goes out otherwise.
  const bool allPieces = dots->allPuzzlePiecesBreadcrumb && UnlockedCount(*entry) == puzzle->pieces.size();
  return dots->allPuzzlePiecesBreadcrumbRemainsUntilPuzzleCompleted ? allPieces
                                                                    : allPieces && !entry->SeenSinceAllPiecesReceived;
}

bool GetReturnToLobbyBreadcrumbActive::Execute() {
  const auto dots = GetBreadrcumbConfigQry::Execute();
  const auto* record = dots ? IQPuzzleProgressionState::IQPuzzleProgressionDataModel() : nullptr;
  if (!record || !dots->allPuzzlePiecesBreadcrumb) return false;
  return std::ranges::any_of(record->puzzleProgressions, [](const PuzzleProgressionDataModel& entry) {
    // An entry whose puzzle has left the configuration is ignored.
    const auto puzzle = GetPuzzleQry::Execute(entry.PuzzleID);
    return puzzle && !entry.Complete && UnlockedCount(entry) == puzzle->pieces.size() &&
           !entry.SeenSinceAllPiecesReceived;
  });
}

int GetPuzzleRarityAsIntQry::Execute(std::string_view rarity) {
  using R = PuzzleRarities;
  // The position in this array is the number returned, so reordering it changes the results.
  constexpr std::array<std::string_view, 4> kRarities{R::Common, R::Rare, R::Legendary, R::GrandPrize};
  const auto found = std::ranges::find(kRarities, rarity);
  return found == kRarities.end() ? -1 : static_cast<int>(found - kRarities.begin());
}

std::string GetNextPuzzleRarityQry::Execute(std::string_view rarity, bool decreasing) {
  using R = PuzzleRarities;
  constexpr std::array<std::string_view, 3> kCycle{R::Common, R::Rare, R::Legendary};
  const auto found = std::ranges::find(kCycle, rarity);
  if (found == kCycle.end()) return {};
  const std::size_t at = found - kCycle.begin();
  // Stepping back adds size - 1, because subtracting 1 from an unsigned 0 would wrap. From common,
  // (0 + 2) % 3 gives legendary; forward from legendary, (2 + 1) % 3 gives common.
  return std::string(kCycle[(at + (decreasing ? kCycle.size() - 1 : 1)) % kCycle.size()]);
}

bool GetPuzzleFeatureRevealedQry::Execute() {
  // Both conditions hold even when the first-time flow is off; with it on, the reveal must have
  // happened as well.
  if (!IQPuzzleConfigState::IsEnabled() || !IQPuzzleProgressionState::InitialAssetsDownloaded()) return false;
  return !IQPuzzleFtueState::FtueEnabled() || IQPuzzleProgressionState::FeatureRevealed();
}

}  // namespace Kestrel
