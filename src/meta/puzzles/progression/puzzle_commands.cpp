/*
 * Carries out puzzle actions by changing the saved progress first, then raising events, and
 * logging analytics last, so that listeners and payloads see the new state. Every piece unlock
 * here ends in the two-argument UnlockPuzzlePieceCmd, which also counts the pending indicator. The
 * completion command goes on to pay a reward, and its payload is built after that. A puzzle
 * missing from the configuration gets no analytics event.
 */
#include "meta/puzzles/progression/puzzle_commands.h"

#include "engine/ui/terms.h"
#include "kit/analytics/analytics.h"
#include "kit/core/sdk.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_events.h"

namespace Kestrel {
namespace {

using Corvane::Tracking::Event;

// The fields that both puzzle events open with: none for a puzzle the configuration does not hold.
std::optional<JsonObject> PuzzlePayload(const std::string& puzzleId) {
  const auto puzzle = GetPuzzleQry::Execute(puzzleId);
  if (!puzzle) return std::nullopt;
  JsonObject payload;
  // The name is left out when the puzzle has no title key or the key has no term.
  if (!puzzle->titleLocalizationKey.empty())
    if (HasTerm(puzzle->titleLocalizationKey)) payload["name"] = Term(puzzle->titleLocalizationKey);
  payload["id"] = puzzleId;
  payload["rarity"] = puzzle->rarity;
  return payload;
}

// Judges by pieces, not by the Complete flag, so a grand prize counts as soon as its last piece is
// unlocked.
int GrandPrizesCompleted() {
  return static_cast<int>(std::ranges::count_if(
      GetAllGrandPrizePuzzlesQry::Execute(false),
      [](const PuzzlePtr& puzzle) { return GetLockedPiecesForPuzzleQry::Execute(puzzle).empty(); }));
}

}  // namespace

void IQPuzzleOpenedCmd::Execute(const std::string& puzzleId) {
  if (puzzleId.empty()) return;
  IQPuzzleProgressionState::SetIQPuzzleOpened(puzzleId);
  IQPuzzleEvents::Get().PuzzleOpened.Raise(puzzleId);
  auto payload = PuzzlePayload(puzzleId);
  // An unknown id stops here, after its event was raised. Past this point the puzzle is known to
  // exist, which is why the lookup below is used without a null check.
  if (!payload) return;
  (*payload)["piecesUnlocked"] = static_cast<int>(GetUnlockedPiecesForPuzzleQry::Execute(puzzleId).size());
  (*payload)["totalPieces"] = static_cast<int>(GetPuzzleQry::Execute(puzzleId)->pieces.size());
  (*payload)["iqPuzzleId"] = IQPuzzleConfigState::Get().IqPuzzleConfigUrl;
  Corvane::SDK::Analytics().LogEvent(
      Event{.Name = "Screen_Shown", .ScreenName = "iq_puzzle", .Payload = std::move(*payload)});
}

void SetPuzzleCompletedCmd::Execute(const std::string& puzzleId) {
  const auto* entry = puzzleId.empty() ? nullptr : GetPuzzleProgressionQry::Execute(puzzleId);
  // Stops a repeated completion, so the event, the reward and the analytics do not run twice for
  // one puzzle.
  if (!entry || entry->Complete) return;
  IQPuzzleProgressionState::SetPuzzleCompleted(puzzleId);
  PuzzleEvents::Get().PuzzleCompleted.Raise(puzzleId);
  RewardGrandPuzzlePiecesCmd::Execute();
  auto payload = PuzzlePayload(puzzleId);
  if (!payload) return;
  const auto puzzle = GetPuzzleQry::Execute(puzzleId);
  (*payload)["totalPieces"] = static_cast<int>(puzzle->pieces.size());
  (*payload)["grandPuzzlePieces"] = puzzle->completionRewardAmount;
  (*payload)["currentLevel"] = SagaState::GetLevelIdx();
  (*payload)["grandPuzzlesCompleted"] = GrandPrizesCompleted();
  (*payload)["iqPuzzleId"] = IQPuzzleConfigState::Get().IqPuzzleConfigUrl;
  Corvane::SDK::Analytics().LogEvent(
      Event{.Name = "Item_Transaction", .ScreenName = "iq_puzzle_reward", .Payload = std::move(*payload)});
}

void UnlockPuzzlePieceCmd::Execute(const std::string& pieceId) {
  // An id that belongs to no puzzle changes nothing and raises nothing.
  if (const auto puzzle = GetPuzzleFromPieceQry::Execute(pieceId)) Execute(puzzle->id, pieceId);
}

void UnlockPuzzlePieceCmd::Execute(const std::string& puzzleId, const std::string& pieceId) {
  IQPuzzleProgressionState::UnlockPuzzlePiece(puzzleId, pieceId);
  AddPendingPieceIndicatorCmd::Execute(pieceId);
  IQPuzzleEvents::Get().PieceUnlocked.Raise(pieceId);
}

void AddPendingPieceIndicatorCmd::Execute(const std::string& /*pieceId*/) {
  auto* record = IQPuzzleProgressionState::IQPuzzleProgressionDataModel();
  if (!record) return;
  ++record->piecesUnlockedSinceLastMainMenuIndicators;
  // The count was changed directly in the record, so the save has to be requested here.
  IQPuzzleProgressionState::MarkSaveDirty();
}

void UnlockGrandPrizePiecesCmd::Execute(int amount, Random& random) {
  int paid = 0;
  for (const auto& grandPrize : GetAllGrandPrizePuzzlesQry::Execute(true)) {
    if (paid >= amount) return;
    auto locked = GetLockedPiecesForPuzzleQry::Execute(grandPrize);
    // For an amount of 5 with 3 pieces locked in the first grand prize, this takes min(5, 3) = 3
    // and the next one is asked for the remaining 2. A finished grand prize gives 0 and is passed
    // over.
    const int count = std::min(amount - paid, static_cast<int>(locked.size()));
    for (int i = 0; i < count; ++i) {
      const auto pick = locked.begin() + random.Next(static_cast<int>(locked.size()));
      // The id is copied before the erase, which invalidates `pick`. Erasing keeps the same piece
      // from being drawn twice.
      const std::string pieceId = (*pick)->id;
      locked.erase(pick);
      UnlockPuzzlePieceCmd::Execute(grandPrize->id, pieceId);
    }
    paid += count;
  }
}

void UnlockAllPuzzlesCmd::Execute() {
  const auto config = GetIQPuzzleConfigQry::Execute();
  if (!config || !config->puzzleConfigDataModel) return;
  const auto section = config->puzzleConfigDataModel;
  // Whether a puzzle is locked is not considered, and each piece goes through the normal command,
  // with its indicator count and events.
  for (const auto* list : {&section->puzzles, &section->grandPrizePuzzles})
    for (const auto& puzzle : *list)
      for (const auto& piece : puzzle.pieces) UnlockPuzzlePieceCmd::Execute(piece.id);
}

void SetPuzzleFeatureRevealedCmd::Execute() {
  // Later calls end here, so the reveal event is not raised again.
  if (IQPuzzleProgressionState::FeatureRevealed()) return;
  IQPuzzleProgressionState::SetFeatureRevealed();
  IQPuzzleEvents::Get().PuzzleFeatureRevealed.Raise();
}

void SetPuzzleInitialAssetsDownloadedCmd::Execute() {
  if (!IQPuzzleProgressionState::InitialAssetsDownloaded()) IQPuzzleProgressionState::SetInitialAssetsDownloaded();
}

}  // namespace Kestrel
